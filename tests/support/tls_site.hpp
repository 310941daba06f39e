/*
 * Builds a fresh P-256 key and a self-signed certificate in the constructor, writes the
 * certificate to a temporary PEM file, points SSL_CERT_FILE at it and binds an SSLServer to a free
 * port. Callers add handlers through server(), check bound() and then call start(), which runs the
 * listen loop on its own thread. The destructor stops the server, joins that thread if start()
 * ran, clears SSL_CERT_FILE and deletes the file.
 */
#pragma once
// An https server on 127.0.0.1 with a throwaway self-signed certificate made at run time. The
// certificate is written to a PEM file and trusted through SSL_CERT_FILE, which the transport
// honours, for as long as the site lives.

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace test_support {

class TlsSite {
 public:
  // key_ is declared before cert_, so it is built first and make_certificate signs with it;
  // reordering the fields would hand it an empty key.
  TlsSite() : key_(make_key()), cert_(make_certificate(key_.get())) {
    // The process id and the object's address keep two sites, in one process or in parallel test
    // processes, off the same file.
    cert_file_ = std::filesystem::temp_directory_path() /
                 ("tls-site-" + std::to_string(::getpid()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".pem");
    FILE* f = std::fopen(cert_file_.c_str(), "w");
    if (f == nullptr || PEM_write_X509(f, cert_.get()) != 1) throw std::runtime_error("cert file");
    std::fclose(f);
    ::setenv("SSL_CERT_FILE", cert_file_.c_str(), 1);
    server_ = std::make_unique<httplib::SSLServer>(cert_.get(), key_.get());
    server_->set_keep_alive_timeout(1);  // stop() waits for idle kept connections
    // A failed bind leaves a port that is not positive, which bound() reports.
    port_ = server_->bind_to_any_port("127.0.0.1");
  }
  TlsSite(const TlsSite&) = delete;
  TlsSite& operator=(const TlsSite&) = delete;
  ~TlsSite() {
    // stop() makes listen_after_bind return, so the join below can finish; without start() there
    // is no thread to join.
    server_->stop();
    if (thread_.joinable()) thread_.join();
    ::unsetenv("SSL_CERT_FILE");
    std::filesystem::remove(cert_file_);
  }

  httplib::Server& server() { return *server_; }
  bool bound() const { return server_->is_valid() && port_ > 0; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Add handlers through server() before this; the loop serves as soon as the thread runs.
  void start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
  }

 private:
  struct FreeKey {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  };
  struct FreeCert {
    void operator()(X509* c) const { X509_free(c); }
  };

  static std::unique_ptr<EVP_PKEY, FreeKey> make_key() {
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    if (key == nullptr) throw std::runtime_error("key generation");
    return std::unique_ptr<EVP_PKEY, FreeKey>(key);
  }

  // The certificate is both issuer and subject in the context, as a self-signed one needs;
  // X509_add_ext appends a copy at the end (-1), so the local extension is freed here.
  static void add_extension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }

  static std::unique_ptr<X509, FreeCert> make_certificate(EVP_PKEY* key) {
    std::unique_ptr<X509, FreeCert> cert(X509_new());
    // Version value 2 means X.509 v3, which the extensions below need; validity runs from an hour
    // before now to a day after.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    add_extension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    add_extension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0) throw std::runtime_error("certificate");
    return cert;
  }

  std::unique_ptr<EVP_PKEY, FreeKey> key_;
  std::unique_ptr<X509, FreeCert> cert_;
  std::filesystem::path cert_file_;
  std::unique_ptr<httplib::SSLServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace test_support
