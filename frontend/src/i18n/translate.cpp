/*
 * Holds the chrome's translation table as a compile-time array and looks up a key by scanning the
 * rows in order, returning the text in the locale's column. The key list is computed from the
 * table during compilation, so it always matches the table's rows in content and order.
 */
#include "frontend/src/i18n/translate.hpp"

#include <cstddef>

namespace quilora::i18n {
namespace {

struct Entry {
  std::string_view key;
  std::array<std::string_view, 6> texts;  // indexed by Locale: en, es, fr, de, ja, zh
};

// The 24 keys are distinct, and the rows are ordered by key length. The count 24 also appears in
// kKeys, make_keys and the header's translation_keys, so all of these change together when a row
// is added. With a duplicate key, only the first matching row would ever be found.
constexpr std::array<Entry, 24> kTable{{
    {"art", {"Art", "Arte", "Art", "Kunst", "アート", "艺术"}},
    {"home", {"Home", "Inicio", "Accueil", "Startseite", "ホーム", "首页"}},
    {"shop", {"Shop", "Tienda", "Boutique", "Shop", "ショップ", "商店"}},
    {"cart", {"Cart", "Carrito", "Panier", "Warenkorb", "カート", "购物车"}},
    {"sell", {"Sell", "Vender", "Vendre", "Verkaufen", "販売", "销售"}},
    {"admin", {"Admin", "Admin", "Admin", "Admin", "管理", "管理"}},
    {"terms",
     {"Terms of Service", "Términos del Servicio", "Conditions d'Utilisation",
      "Nutzungsbedingungen", "利用規約", "服务条款"}},
    {"browse", {"Browse", "Explorar", "Parcourir", "Durchsuchen", "ブラウズ", "浏览"}},
    {"sign_in", {"Sign In", "Iniciar sesión", "Connexion", "Anmelden", "ログイン", "登录"}},
    {"support", {"Support", "Soporte", "Support", "Support", "サポート", "支持"}},
    {"jewelry", {"Jewelry", "Joyería", "Bijoux", "Schmuck", "ジュエリー", "珠宝"}},
    {"my_shop", {"My Shop", "Mi Tienda", "Ma Boutique", "Mein Shop", "マイショップ", "我的店铺"}},
    {"privacy",
     {"Privacy Policy", "Política de Privacidad", "Politique de Confidentialité", "Datenschutz",
      "プライバシーポリシー", "隐私政策"}},
    {"loading",
     {"Loading...", "Cargando...", "Chargement...", "Laden...", "読み込み中...", "加载中..."}},
    {"register", {"Register", "Registrarse", "S'inscrire", "Registrieren", "登録", "注册"}},
    {"ceramics", {"Ceramics", "Cerámica", "Céramique", "Keramik", "陶芸", "陶瓷"}},
    {"copyright",
     {"© Quilora. All rights reserved.", "© Quilora. Todos los derechos reservados.",
      "© Quilora. Tous droits réservés.", "© Quilora. Alle Rechte vorbehalten.",
      "© Quilora. 無断転載を禁じます。", "© Quilora. 保留所有权利。"}},
    {"open_shop",
     {"Open a Shop", "Abrir una Tienda", "Ouvrir une Boutique", "Shop eröffnen", "ショップを開く",
      "开店"}},
    {"empowering",
     {"Empowering artisans worldwide. Every purchase supports independent makers.",
      "Apoyando a artesanos de todo el mundo. Cada compra apoya a creadores independientes.",
      "Soutenir les artisans du monde entier. Chaque achat soutient des créateurs indépendants.",
      "Wir unterstützen Kunsthandwerker weltweit. Jeder Kauf unterstützt unabhängige Schöpfer.",
      "世界中の職人を支援します。すべての購入が独立した作り手を支えます。",
      "支持世界各地的工匠。每笔购买都在支持独立创作者。"}},
    {"home_decor",
     {"Home Decor", "Decoración del Hogar", "Décoration Intérieure", "Wohnkultur", "ホームデコ",
      "家居装饰"}},
    {"help_center",
     {"Help Center", "Centro de Ayuda", "Centre d'Aide", "Hilfe-Center", "ヘルプセンター",
      "帮助中心"}},
    {"seller_guide",
     {"Seller Guide", "Guía del Vendedor", "Guide du Vendeur", "Verkäuferleitfaden",
      "セラーガイド", "卖家指南"}},
    {"fiber_textiles",
     {"Fiber & Textiles", "Fibra y Textiles", "Fibre & Textiles", "Faser & Textilien",
      "繊維とテキスタイル", "纤维与纺织品"}},
    {"search_placeholder",
     {"Search handmade art and crafts...", "Buscar arte y artesanía hechas a mano...",
      "Rechercher de l'art et de l'artisanat faits main...",
      "Handgemachte Kunst und Kunsthandwerk suchen...", "ハンドメイドアート＆クラフトを検索...",
      "搜索手工艺术品和工艺品..."}},
}};

// Copies each row's key in table order. Being constexpr, it is evaluated while compiling.
constexpr std::array<std::string_view, 24> make_keys() {
  std::array<std::string_view, 24> keys{};
  for (std::size_t i = 0; i < kTable.size(); ++i) keys[i] = kTable[i].key;
  return keys;
}

constexpr std::array<std::string_view, 24> kKeys = make_keys();

}  // namespace

// Linear scan over 24 rows. For example, translate(Locale::De, "cart") stops at the fourth row and
// returns column 3, "Warenkorb".
std::string_view translate(Locale locale, std::string_view key) {
  for (const Entry& entry : kTable) {
    if (entry.key == key) return entry.texts[static_cast<std::size_t>(locale)];
  }
  // Falling through returns the caller's own key, so an unknown key such as "checkout" reads
  // "checkout" in every language.
  return key;
}

// Returns a reference to a namespace-scope constant, which stays valid for the whole run.
const std::array<std::string_view, 24>& translation_keys() { return kKeys; }

}  // namespace quilora::i18n
