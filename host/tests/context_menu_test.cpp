/*
 * Tests the context menu filter: which actions it keeps, and how pruning a menu in place reports
 * whether anything is left. Every tested action but one gets the same answer for both values of
 * the flag. Inspect element is kept only when the flag is true. The helpers build a menu with a
 * separator after each action and read the stock actions back, so one result shows both the order
 * kept and the separators dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "shell/gtk/context_menu.hpp"
#include "shell/gtk/glib_handle.hpp"

using namespace kesto;

TEST(ContextMenu, OffersTextEditingOnlyAndNeverNavigation) {
  const struct {
    WebKitContextMenuAction action;
    bool kept;
  } cases[] = {
      {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_STOP, false},
      {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, false},
      {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, false},
      {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, false},
      {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, false},
      {WEBKIT_CONTEXT_MENU_ACTION_CUT, true},
      {WEBKIT_CONTEXT_MENU_ACTION_COPY, true},
      {WEBKIT_CONTEXT_MENU_ACTION_PASTE, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, true},
      {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, true},
      {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    // Each action is checked with the flag false and true; only inspect element below differs
    // between them.
    EXPECT_EQ(shell::keeps_context_action(c.action, false), c.kept);
    EXPECT_EQ(shell::keeps_context_action(c.action, true), c.kept);
  }
  EXPECT_FALSE(shell::keeps_context_action(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, false));
  EXPECT_TRUE(shell::keeps_context_action(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, true));
}

namespace {

shell::ObjectRef<WebKitContextMenu> menu_of(const std::vector<WebKitContextMenuAction>& actions) {
  // `adopt` takes over the reference `webkit_context_menu_new` returns; appending hands each new
  // item to the menu.
  auto menu = shell::ObjectRef<WebKitContextMenu>::adopt(webkit_context_menu_new());
  for (auto action : actions) {
    webkit_context_menu_append(menu.get(), webkit_context_menu_item_new_from_stock_action(action));
    webkit_context_menu_append(menu.get(), webkit_context_menu_item_new_separator());
  }
  return menu;
}

std::vector<WebKitContextMenuAction> actions_of(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> actions;
  for (GList* item = webkit_context_menu_get_items(menu); item != nullptr; item = item->next)
    actions.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(item->data)));
  return actions;
}

}  // namespace

// The menu WebKit offers on empty space of a page is navigation only: nothing is left, so none is shown.
TEST(ContextMenu, PruningEmptySpaceLeavesNoMenuAndAFieldKeepsItsEditing) {
  const auto page = menu_of({WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                             WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD});
  // `true` means nothing is left of the menu: the separators went with the navigation actions.
  EXPECT_TRUE(shell::prune_context_menu(page.get(), false));
  EXPECT_TRUE(actions_of(page.get()).empty());

  const auto field = menu_of({WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
                              WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE});
  // `false` means something is left. Reload is dropped, the editing actions keep their order, and
  // none of the separators remain.
  EXPECT_FALSE(shell::prune_context_menu(field.get(), false));
  EXPECT_EQ(actions_of(field.get()), (std::vector{WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                                                  WEBKIT_CONTEXT_MENU_ACTION_PASTE}));
}
