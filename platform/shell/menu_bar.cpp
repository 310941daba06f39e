/*
 * Builds a GTK menu bar with a Window menu acting on the GtkWindow and an Edit menu sending WebKit
 * editing commands to the view. All shortcuts sit in one accelerator group attached to the window.
 * Each handler gets its target only as the signal's user data and casts it back, so the window and
 * view are used as long as the items can fire.
 */
#include "platform/shell/menu_bar.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace platform::shell {

namespace {

struct Accelerator {
  guint key = 0;
  GdkModifierType modifiers = static_cast<GdkModifierType>(0);
};

GtkWidget* add_item(GtkWidget* menu, GtkAccelGroup* accelerators, const char* label, Accelerator accel,
                    GCallback handler, gpointer data) {
  GtkWidget* item = gtk_menu_item_new_with_mnemonic(label);
  // A key of 0 means no shortcut, as for Zoom, whose Accelerator is left at its defaults.
  if (accel.key != 0) {
    // GTK_ACCEL_VISIBLE shows the shortcut beside the item's label.
    gtk_widget_add_accelerator(item, "activate", accelerators, accel.key, accel.modifiers, GTK_ACCEL_VISIBLE);
  }
  g_signal_connect(item, "activate", handler, data);
  gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  return item;
}

GtkWidget* add_menu(GtkWidget* bar, const char* label) {
  GtkWidget* top = gtk_menu_item_new_with_mnemonic(label);
  GtkWidget* menu = gtk_menu_new();
  gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), top);
  return menu;
}

// One handler function per command is instantiated from the command string, so the view is the
// only per-item data.
template <const char* Command>
void run_editing_command(GtkMenuItem*, gpointer view) {
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), Command);
}

// A pointer template argument needs an object with static storage, not a string literal, hence
// these named arrays.
constexpr char kUndo[] = WEBKIT_EDITING_COMMAND_UNDO;
constexpr char kRedo[] = WEBKIT_EDITING_COMMAND_REDO;
constexpr char kCut[] = WEBKIT_EDITING_COMMAND_CUT;
constexpr char kCopy[] = WEBKIT_EDITING_COMMAND_COPY;
constexpr char kPaste[] = WEBKIT_EDITING_COMMAND_PASTE;
constexpr char kSelectAll[] = WEBKIT_EDITING_COMMAND_SELECT_ALL;

void minimize(GtkMenuItem*, gpointer window) { gtk_window_iconify(GTK_WINDOW(window)); }

// Toggles: a maximized window is restored, and any other window is maximized.
void zoom(GtkMenuItem*, gpointer window) {
  if (gtk_window_is_maximized(GTK_WINDOW(window))) {
    gtk_window_unmaximize(GTK_WINDOW(window));
  } else {
    gtk_window_maximize(GTK_WINDOW(window));
  }
}

// Behaves like the title-bar close button, so the window's normal close handling runs.
void close_window(GtkMenuItem*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }

}  // namespace

GtkWidget* build_menu_bar(GtkWindow* window, WebKitWebView* view) {
  GtkAccelGroup* accelerators = gtk_accel_group_new();
  gtk_window_add_accel_group(window, accelerators);
  // The window's reference keeps the group alive, so the reference from gtk_accel_group_new is
  // dropped here.
  g_object_unref(accelerators);

  constexpr auto ctrl = GDK_CONTROL_MASK;
  // OR-ing the two masks yields an int, so it is cast back to the enum that Accelerator holds.
  const auto ctrl_shift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  GtkWidget* bar = gtk_menu_bar_new();

  GtkWidget* window_menu = add_menu(bar, "_Window");
  add_item(window_menu, accelerators, "_Minimize", {GDK_KEY_m, ctrl}, G_CALLBACK(minimize), window);
  add_item(window_menu, accelerators, "_Zoom", {}, G_CALLBACK(zoom), window);
  gtk_menu_shell_append(GTK_MENU_SHELL(window_menu), gtk_separator_menu_item_new());
  add_item(window_menu, accelerators, "_Close Window", {GDK_KEY_w, ctrl}, G_CALLBACK(close_window), window);

  GtkWidget* edit_menu = add_menu(bar, "_Edit");
  add_item(edit_menu, accelerators, "_Undo", {GDK_KEY_z, ctrl}, G_CALLBACK(run_editing_command<kUndo>), view);
  // Only the shift bit tells redo (Ctrl+Shift+Z) apart from undo (Ctrl+Z).
  add_item(edit_menu, accelerators, "_Redo", {GDK_KEY_z, ctrl_shift}, G_CALLBACK(run_editing_command<kRedo>), view);
  gtk_menu_shell_append(GTK_MENU_SHELL(edit_menu), gtk_separator_menu_item_new());
  add_item(edit_menu, accelerators, "Cu_t", {GDK_KEY_x, ctrl}, G_CALLBACK(run_editing_command<kCut>), view);
  add_item(edit_menu, accelerators, "_Copy", {GDK_KEY_c, ctrl}, G_CALLBACK(run_editing_command<kCopy>), view);
  add_item(edit_menu, accelerators, "_Paste", {GDK_KEY_v, ctrl}, G_CALLBACK(run_editing_command<kPaste>), view);
  add_item(edit_menu, accelerators, "Select _All", {GDK_KEY_a, ctrl}, G_CALLBACK(run_editing_command<kSelectAll>),
           view);
  return bar;
}

}  // namespace platform::shell
