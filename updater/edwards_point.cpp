/*
 * Checks with OpenSSL big numbers whether 32 bytes decode to a point on the Ed25519 curve. It
 * builds the field prime and the curve constant d, and reads y from the low 255 bits. It then
 * solves the curve equation for x squared and uses Euler's criterion to test whether a square root
 * exists.
 */
#include "updater/edwards_point.hpp"

#include <openssl/bn.h>

#include <memory>

namespace quilora::updater {
namespace {

struct BnFree {
  void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct CtxFree {
  void operator()(BN_CTX* ctx) const { BN_CTX_free(ctx); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

Bn make_bn() { return Bn(BN_new()); }

}  // namespace

bool is_edwards_point(const std::array<std::uint8_t, 32>& encoded) {
  std::unique_ptr<BN_CTX, CtxFree> ctx(BN_CTX_new());
  Bn p = make_bn(), d = make_bn(), y = make_bn(), y2 = make_bn(), u = make_bn(), v = make_bn();
  Bn exponent = make_bn(), x2 = make_bn(), legendre = make_bn(), tmp = make_bn();
  // Any failed allocation makes the answer false.
  if (!ctx || !p || !d || !y || !y2 || !u || !v || !exponent || !x2 || !legendre || !tmp) {
    return false;
  }
  BN_CTX* c = ctx.get();

  // p = 2^255 - 19
  BN_set_bit(p.get(), 255);
  BN_sub_word(p.get(), 19);

  // d = -121665 / 121666 mod p
  BN_set_word(tmp.get(), 121666);
  if (!BN_mod_inverse(d.get(), tmp.get(), p.get(), c)) return false;
  BN_set_word(tmp.get(), 121665);
  BN_mod_mul(d.get(), d.get(), tmp.get(), p.get(), c);
  // Subtracting from p negates the value modulo p, giving the negative of 121665/121666.
  BN_sub(d.get(), p.get(), d.get());

  std::array<std::uint8_t, 32> y_bytes = encoded;
  // The top bit of the last byte holds the sign of x and is not part of y.
  const bool x_negative = (y_bytes[31] & 0x80) != 0;
  y_bytes[31] &= 0x7F;
  BN_lebin2bn(y_bytes.data(), static_cast<int>(y_bytes.size()), y.get());
  // A y at or above p is a non-canonical encoding and is refused.
  if (BN_cmp(y.get(), p.get()) >= 0) return false;

  // x^2 = (y^2 - 1) / (d y^2 + 1)
  BN_mod_sqr(y2.get(), y.get(), p.get(), c);
  BN_mod_sub(u.get(), y2.get(), BN_value_one(), p.get(), c);
  BN_mod_mul(v.get(), d.get(), y2.get(), p.get(), c);
  BN_mod_add(v.get(), v.get(), BN_value_one(), p.get(), c);
  if (!BN_mod_inverse(tmp.get(), v.get(), p.get(), c)) return false;
  BN_mod_mul(x2.get(), u.get(), tmp.get(), p.get(), c);

  // An x squared of zero means x is zero, which has no negative form, so a set sign bit is
  // refused.
  if (BN_is_zero(x2.get())) return !x_negative;

  // A square root exists exactly when x^2 is a quadratic residue: x2^((p-1)/2) == 1.
  BN_copy(exponent.get(), p.get());
  BN_sub_word(exponent.get(), 1);
  BN_rshift1(exponent.get(), exponent.get());
  BN_mod_exp(legendre.get(), x2.get(), exponent.get(), p.get(), c);
  return BN_is_one(legendre.get());
}

}  // namespace quilora::updater
