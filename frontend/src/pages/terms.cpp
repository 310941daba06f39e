/*
 * Renders the terms of service page. It declares the head through legal::declare_head and builds
 * eleven numbered sections, each a title with a paragraph and sometimes a bulleted list. It hands
 * them in order to legal::page under one heading. All text is fixed except the support address in
 * the last section, which comes from site settings.
 */
#include "frontend/src/pages/terms.hpp"

#include <string>

#include "frontend/src/pages/legal.hpp"
#include "site_settings.hpp"

namespace quilora::pages {

using platform::reactive::Element;
using platform::reactive::p;
using legal::list;

Element TermsPage() {
  // Title, descriptions and canonical path for this page only; the og description is shorter than
  // the search one.
  legal::declare_head({
      .title = "Terms of Service - Quilora",
      .description =
          "Quilora Terms of Service \u2013 rules for buyers, sellers, and marketplace usage.",
      .og_description = "Quilora marketplace terms and conditions.",
      .canonical = "/terms",
  });

  // Sections appear in the order they are pushed. Their numbers are part of the title text, so
  // inserting or moving one means renumbering the titles by hand.
  std::vector<Element> sections;
  // legal::section takes a title, then one or more elements: a paragraph, or a paragraph and a
  // list.
  sections.push_back(legal::section(
      "1. Acceptance of Terms",
      p("By accessing or using Quilora ('the Platform'), you agree to be bound by these Terms of "
        "Service. If you do not agree, you must not use the Platform. We may update these terms "
        "at any time, and your continued use after changes constitutes acceptance.")));
  sections.push_back(legal::section(
      "2. Account Registration",
      p("You must be at least 18 years old to create an account. You are responsible for "
        "keeping your credentials confidential and for all activity under your account. You "
        "must provide accurate, complete information and notify us immediately of any "
        "unauthorized use.")));
  // A paragraph ending in a colon introduces the list that follows in the same section.
  sections.push_back(legal::section(
      "3. Buyer Terms",
      p("When you purchase on Quilora, you enter into a direct contract with the seller. The "
        "Platform facilitates the transaction but is not a party to the sale. Buyers agree to:"),
      list({"Provide accurate shipping and payment information.",
            "Pay the full amount specified at checkout.",
            "Not attempt to circumvent platform fees or payment systems.",
            "Communicate respectfully with sellers.",
            "Open a dispute within 30 days if an issue arises."})));
  // One item refers to Section 5 by number, so renumbering the prohibited items section means
  // updating it too.
  sections.push_back(legal::section(
      "4. Seller Terms", p("Sellers agree to:"),
      list({"List only items that are handmade, vintage (20+ years), or craft supplies.",
            "Provide accurate descriptions, photos, and pricing.",
            "Fulfill orders within the stated production time.",
            "Respond to buyer messages within 48 hours.",
            "Not list prohibited items (see Section 5).",
            "Pay applicable platform fees on completed sales."})));
  // Eight items; Section 4 points here by number.
  sections.push_back(legal::section(
      "5. Prohibited Items", p("The following may not be listed on Quilora:"),
      list({"Illegal items or products that violate any applicable law.",
            "Weapons, ammunition, or explosives.",
            "Drugs, drug paraphernalia, or controlled substances.",
            "Hateful, discriminatory, or violent content.",
            "Counterfeit goods or unauthorized reproductions.",
            "Items infringing on intellectual property rights.",
            "Mass-produced items that are not handmade, vintage, or supplies.",
            "Digital goods that could be used for fraud or deception."})));
  sections.push_back(legal::section(
      "6. Fees and Payments",
      p("Quilora charges a transaction fee of 5% on each completed sale, plus payment processing "
        "fees. Listing items is free. Fees are deducted at the time of sale. All fees are "
        "non-refundable except as required by law. Sellers are responsible for reporting income "
        "to their tax authority.")));
  // The 30-day window stated here matches the one in Buyer Terms, so keep the two in step when
  // editing.
  sections.push_back(legal::section(
      "7. Dispute Resolution",
      p("Buyers and sellers are encouraged to resolve disputes directly. If that fails, either "
        "party may open a case with Quilora within 30 days of the expected delivery date. The "
        "Platform will review the case and may issue a decision, including full or partial "
        "refunds. All disputes are governed by the laws of the State of California, without "
        "regard to conflict of law provisions.")));
  sections.push_back(legal::section(
      "8. Intellectual Property",
      p("The Quilora name, logo, and platform design are trademarks of Quilora. Content you "
        "upload remains your property. By listing on Quilora, you grant the Platform a limited "
        "license to display your content for marketplace functionality. You may not use the "
        "Platform to infringe on others' intellectual property.")));
  sections.push_back(legal::section(
      "9. Limitation of Liability",
      p("Quilora is provided 'as is' without warranties of any kind. The Platform is not liable "
        "for indirect, incidental, or consequential damages arising from your use of the "
        "service. Our total liability is limited to the fees you paid in the 12 months "
        "preceding the claim. We are not responsible for the actions of buyers or sellers on "
        "the Platform.")));
  sections.push_back(legal::section(
      "10. Termination",
      p("We may suspend or terminate accounts that violate these terms, engage in fraudulent "
        "activity, or harm the marketplace community. You may delete your account at any time "
        "via account settings. Upon termination, you must cease using the Platform. Outstanding "
        "transactions must still be completed.")));
  // The address comes from site::kSupportEmail, so the page follows the site setting. It is joined
  // into one string with the sentence around it.
  sections.push_back(legal::section(
      "11. Contact", p("For questions about these terms, please contact us at " +
                       std::string(site::kSupportEmail) + ".")));

  // legal::page takes the sections by move and shows them under the Terms of Service heading.
  return legal::page("Terms of Service", std::move(sections));
}

}  // namespace quilora::pages
