/*
 * Builds the privacy policy page from fixed text. It declares the head tags, then collects
 * thirteen numbered sections in reading order and hands them to the shared legal page layout. The
 * only values not written inline are the contact email and the postal address, both taken from the
 * site settings.
 */
#include "frontend/src/pages/privacy.hpp"

#include <string>

#include "frontend/src/pages/legal.hpp"
#include "site_settings.hpp"

namespace quilora::pages {

using platform::reactive::Element;
using platform::reactive::h3;
using platform::reactive::p;
using legal::labelled_list;
using legal::list;

Element PrivacyPage() {
  // Title, description and canonical path for the head; og_description is the shorter text used
  // for Open Graph link previews.
  legal::declare_head({
      .title = "Privacy Policy - Quilora",
      .description =
          "Quilora Privacy Policy \u2013 how we collect, use, and protect your personal data.",
      .og_description = "Quilora privacy and data protection policy.",
      .canonical = "/privacy",
  });
  // Held as a std::string so it can be joined with "+" to the surrounding literals in sections 8
  // and 13.
  const std::string privacy_email = site::kPrivacyEmail;

  // Sections are pushed in the order they appear on the page. The numbers in their titles are
  // written by hand, so adding or removing a section means renumbering every later title.
  std::vector<Element> sections;
  sections.push_back(legal::section(
      "1. Introduction",
      p("Quilora (\u201cwe\u201d, \u201cour\u201d, \u201cus\u201d) respects your privacy. This "
        "policy explains how we collect, use, disclose, and safeguard your information on our "
        "marketplace platform. Please read it carefully. By using Quilora, you consent to the "
        "practices described in this policy.")));
  // Each h3 heads the list that follows it. One item refers to the cookie section as "Section 7",
  // so that reference must change if the cookie section's number does.
  sections.push_back(legal::section(
      "2. Data We Collect", p("We collect the following types of data:"), h3("Account Data"),
      list({"Name, username, email address, and password (hashed).",
            "Profile information such as bio, avatar, and shop details.",
            "Shipping addresses and phone numbers for order fulfillment."}),
      h3("Transaction Data"),
      list({"Purchase history, listing details, prices, and payment records.",
            "Payment method information (processed by payment processors; we do not store full "
            "card details)."}),
      h3("Technical Data"),
      list({"IP address, browser type, operating system, and device information.",
            "Pages visited, time spent, and referral URLs.",
            "Cookies and similar tracking technologies (see Section 7)."}),
      h3("Communication Data"),
      list({"Messages sent through our platform between buyers and sellers.",
            "Support inquiries and correspondence with our team."})));
  // labelled_list takes pairs of a label and its text. Every text here begins with a space, which
  // separates it from the label it follows.
  sections.push_back(legal::section(
      "3. Legal Basis for Processing (GDPR)",
      p("If you are in the European Economic Area (EEA), we process your data under the "
        "following legal bases:"),
      labelled_list({
          {"Contract performance:", " To fulfill orders and provide marketplace services."},
          {"Legitimate interests:", " To improve the platform, prevent fraud, and ensure security."},
          {"Consent:", " For marketing communications and non-essential cookies."},
          {"Legal obligation:", " To comply with applicable laws and regulations."},
      })));
  // A section takes any number of elements after its title: this one holds only a list, and
  // section 1 only a paragraph.
  sections.push_back(legal::section(
      "4. How We Use Your Data",
      list({"To operate, maintain, and improve the marketplace platform.",
            "To process transactions and send order confirmations.",
            "To facilitate communication between buyers and sellers.",
            "To detect and prevent fraud, abuse, and prohibited activities.",
            "To comply with legal obligations.",
            "To send service-related notifications (not marketing, unless you opt in)."})));
  // The same shape as section 3, a lead-in paragraph and a labelled list, here closed by one more
  // paragraph.
  sections.push_back(legal::section(
      "5. Data Sharing and Third Parties", p("We may share your data with:"),
      labelled_list({
          {"Sellers/Buyers:",
           " Necessary information to complete transactions (e.g., shipping address to seller, "
           "your name to buyer)."},
          {"Payment processors:", " To process payments securely."},
          {"Service providers:", " Hosting, analytics, and email delivery services."},
          {"Law enforcement:", " When required by law or to protect our rights."},
      }),
      p("We do not sell your personal data to third parties.")));
  sections.push_back(legal::section(
      "6. Data Retention",
      p("We retain your data for as long as your account is active or as needed to provide "
        "services. After account deletion, we may retain certain data for up to 90 days to "
        "comply with legal obligations, resolve disputes, and enforce our agreements. "
        "Anonymized analytics data may be retained indefinitely.")));
  // Three sub-headings inside one section, each followed by its own list or paragraph.
  sections.push_back(legal::section(
      "7. Cookie Policy", h3("Essential Cookies"),
      list({"Session cookies for authentication and cart functionality.",
            "Security cookies to prevent fraud."}),
      h3("Analytics Cookies"),
      list({"We use privacy-respecting analytics to understand platform usage.",
            "No personal data is shared with third-party analytics providers."}),
      h3("Managing Cookies"),
      p("You can control cookies through your browser settings. Disabling essential cookies may "
        "affect platform functionality. You can also use our cookie consent banner to accept or "
        "reject non-essential cookies.")));
  // The contact sentence joins literals with privacy_email; the same address appears again in
  // section 13.
  sections.push_back(legal::section(
      "8. Your Rights (GDPR & CCPA)", p("You have the following rights regarding your data:"),
      labelled_list({
          {"Access:", " Request a copy of the data we hold about you."},
          {"Rectification:", " Correct inaccurate or incomplete data."},
          {"Erasure ('Right to be Forgotten'):", " Request deletion of your data."},
          {"Portability:", " Receive your data in a structured, machine-readable format."},
          {"Restriction:", " Limit how we process your data in certain circumstances."},
          {"Objection:", " Object to processing based on legitimate interests."},
          {"Withdraw consent:", " Withdraw consent at any time where processing is based on consent."},
      }),
      p("To exercise these rights, contact us at " + privacy_email +
        ". We will respond within 30 days. If you are in the EEA, you also have the right to "
        "lodge a complaint with your local data protection authority.")));
  sections.push_back(legal::section(
      "9. Data Security",
      p("We implement appropriate technical and organizational measures to protect your data, "
        "including encryption in transit (TLS 1.3), hashed passwords (bcrypt), and regular "
        "security audits. However, no method of transmission or storage is 100% secure.")));
  sections.push_back(legal::section(
      "10. International Transfers",
      p("Your data may be transferred to and processed in countries other than your own. We "
        "ensure appropriate safeguards are in place, including Standard Contractual Clauses for "
        "transfers from the EEA.")));
  sections.push_back(legal::section(
      "11. Children's Privacy",
      p("Quilora is not intended for children under 18. We do not knowingly collect data from "
        "children. If we learn that a child under 18 has provided us with data, we will delete "
        "it promptly.")));
  sections.push_back(legal::section(
      "12. Changes to This Policy",
      p("We may update this policy from time to time. Changes will be posted on this page with "
        "an updated revision date. We will notify you of material changes via email or platform "
        "notice.")));
  // The postal address is converted to std::string explicitly, so the chain stays a std::string
  // concatenation from end to end.
  sections.push_back(legal::section(
      "13. Contact", p("For privacy-related inquiries, contact our Data Protection Officer at " +
                       privacy_email + ", or write to Quilora at " +
                       std::string(site::kPostalAddress) + ".")));

  // The sections go to the shared page layout in the order they were pushed.
  return legal::page("Privacy Policy", std::move(sections));
}

}  // namespace quilora::pages
