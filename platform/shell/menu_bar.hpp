#pragma once

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace platform::shell {

// The window's menu bar: "Window" (minimize, zoom, close) and "Edit" (undo, redo, cut, copy,
// paste, select all), the edit items running WebKit's editing commands on the page.
GtkWidget* build_menu_bar(GtkWindow* window, WebKitWebView* view);

}  // namespace platform::shell
