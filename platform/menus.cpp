// Menus from templates as Qt menu bars: pull-downs, separators, button items
// at the right, and the MM_* messages on item attributes and texts.
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>

#include "platform/internal.h"

namespace pm {

namespace {

// Turns a menu template from the program's resources into a Menu window whose MenuItem tree points
// at the Qt actions, submenus and buttons that show it. Build makes tree and widgets together;
// after that the items' own text and attr are what counts, and ApplyAttributes and SetItemText
// carry changes over to Qt. A user's choice is posted to the owner as WM_COMMAND, while the
// program's MM_* messages reach the items by id through MenuProc.
const MENUTEMPLATEDEF* FindMenuTemplate(ULONG id) {
    if (!G().resources) return nullptr;
    for (int i = 0; i < G().resources->menuCount; ++i)
        if (G().resources->menus[i].id == id) return &G().resources->menus[i];
    return nullptr;
}

// Takes a handle, not a pointer, so that a click on a menu no longer in the table is dropped.
// Posting lets Qt's signal return before the program handles the command.
void PostCommand(HWND menu, USHORT id) {
    Window* m = Find(menu);
    if (!m) return;
    Post(m->owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, TRUE));
}

void ApplyAttributes(MenuItem& item) {
    bool enabled = !(item.attr & MIA_DISABLED);
    bool checked = (item.attr & MIA_CHECKED) != 0;
    if (item.action) {
        item.action->setEnabled(enabled);
        if (!item.submenu && !(item.style & MIS_SEPARATOR)) {
            // Checkable only while checked: Qt then neither toggles an unchecked item on a click
            // nor draws an empty check box beside it.
            item.action->setCheckable(checked);
            item.action->setChecked(checked);
        }
    }
    if (item.button) item.button->setEnabled(enabled);
}

// The item keeps the program's text with its "~", which MM_QUERYITEMTEXT returns; only Qt gets the
// converted form.
void SetItemText(MenuItem& item, const std::string& text) {
    item.text = text;
    QString shown = MnemonicText(text);
    if (item.submenu)
        item.submenu->setTitle(shown);
    else if (item.action)
        item.action->setText(shown);
    if (auto* b = qobject_cast<QToolButton*>(item.button)) b->setText(shown);
}

// Calls itself for each submenu. A null PARENT means the top level, where items go on BAR. CORNER
// is made at the first button item and shared by later ones; LoadMenu attaches it.
void Build(HWND menu, std::vector<MenuItem>& out, const MENUITEMDEF* defs, int count, QMenuBar* bar, QMenu* parent,
           QWidget** corner) {
    for (int i = 0; i < count; ++i) {
        const MENUITEMDEF& def = defs[i];
        MenuItem item;
        item.id = def.id;
        item.text = def.text ? def.text : "";
        item.style = def.style;
        item.attr = def.attr;
        QString text = MnemonicText(item.text);
        USHORT id = def.id;
        // The order of the tests decides when styles combine: separator, then submenu, then
        // button. Inside a pull-down a button item becomes an ordinary entry.
        if (def.style & MIS_SEPARATOR) {
            item.action = parent ? parent->addSeparator() : bar->addSeparator();
        } else if (def.style & MIS_SUBMENU) {
            QMenu* sub = parent ? parent->addMenu(text) : bar->addMenu(text);
            item.submenu = sub;
            // This action belongs to the submenu, which matters when RemoveItem deletes it.
            item.action = sub->menuAction();
            Build(menu, item.children, def.submenu, def.submenuCount, bar, sub, corner);
        } else if (!parent && (def.style & MIS_BUTTONSEPARATOR)) {
            if (!*corner) {
                *corner = new QWidget(bar);
                auto* layout = new QHBoxLayout(*corner);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(0);
            }
            auto* button = new QToolButton(*corner);
            button->setText(text);
            button->setAutoRaise(true);
            // Without this a click on the button could take the focus from the control that has
            // it.
            button->setFocusPolicy(Qt::NoFocus);
            (*corner)->layout()->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, button, [menu, id]() { PostCommand(menu, id); });
            item.button = button;
        } else {
            QAction* action = parent ? parent->addAction(text) : bar->addAction(text);
            // Qt has already flipped a checkable action when this runs. The item is found again by
            // id, since its address changes when it is moved into the vector and when the vector
            // grows or shrinks.
            QObject::connect(action, &QAction::triggered, action, [menu, id]() {
                // Menu items do not check themselves: put back what the program set.
                if (Window* m = Find(menu))
                    if (MenuItem* it = FindMenuItem(m->items, id, true)) ApplyAttributes(*it);
                PostCommand(menu, id);
            });
            item.action = action;
        }
        // Works through the item's Qt pointers, so it must follow the branches that set them.
        ApplyAttributes(item);
        out.push_back(std::move(item));
    }
}

// Removes the first match only, and returns at once because erase invalidates the iterator.
bool RemoveItem(std::vector<MenuItem>& items, USHORT id, bool deep) {
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->id == id) {
            delete it->button;
            // Deleting a submenu also deletes its menu action and the entries it owns; deleting
            // the action as well would free it twice.
            if (it->submenu)
                delete it->submenu;
            else
                delete it->action;
            items.erase(it);
            return true;
        }
        if (deep && RemoveItem(it->children, id, deep)) return true;
    }
    return false;
}

}  // namespace

// Searches an item before its children and earlier items first, so with duplicate ids the first in
// that order wins. The pointer holds only until the vectors change.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, USHORT id, bool deep) {
    for (MenuItem& item : items) {
        if (item.id == id) return &item;
        if (deep)
            if (MenuItem* found = FindMenuItem(item.children, id, deep)) return found;
    }
    return nullptr;
}

HWND LoadMenu(Window* owner, ULONG id) {
    const MENUTEMPLATEDEF* t = FindMenuTemplate(id);
    if (!t || !owner->widget) return 0;
    // An owner has one menu at a time; loading another replaces it.
    if (Find(owner->menu)) WinDestroyWindow(owner->menu);
    HWND ownerHandle = owner->hwnd;
    Window* m = NewWindow(Kind::Menu, ownerHandle, ownerHandle, FID_MENU, WS_VISIBLE);
    m->templateId = t->id;
    // Fetched again by handle instead of relying on the pointer from before NewWindow.
    owner = Find(ownerHandle);
    auto* bar = new QMenuBar(owner->widget);
    // Keeps the bar inside the window on desktops that would move it to a shared menu bar.
    bar->setNativeMenuBar(false);
    bar->setProperty("pmHwnd", static_cast<qulonglong>(m->hwnd));
    QWidget* corner = nullptr;
    Build(m->hwnd, m->items, t->items, t->itemCount, bar, nullptr, &corner);
    if (corner) bar->setCornerWidget(corner, Qt::TopRightCorner);
    m->widget = bar;
    m->menuBar = bar;
    // The layout routines are given only the owner, so the new menu must be recorded there first.
    owner->menu = m->hwnd;
    if (owner->kind == Kind::Frame)
        LayoutFrame(owner);
    else
        LayoutDialog(owner);
    bar->show();
    return m->hwnd;
}

MRESULT MenuProc(Window* w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case MM_SETITEMATTR: {
            // The low half of mp1 is the item id; a nonzero high half extends the search to
            // submenus.
            MenuItem* item = FindMenuItem(w->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
            if (!item) return MRFROMSHORT(FALSE);
            USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
            // Bits outside the mask stay: attr 5, mask 3 and value 2 give 6.
            item->attr = (item->attr & ~static_cast<ULONG>(mask)) | (value & mask);
            ApplyAttributes(*item);
            return MRFROMSHORT(TRUE);
        }
        case MM_QUERYITEMATTR: {
            MenuItem* item = FindMenuItem(w->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
            if (!item) return nullptr;
            return MRFROMSHORT(item->attr & SHORT1FROMMP(mp2));
        }
        case MM_SETITEMTEXT: {
            // Searches submenus regardless, unlike the attribute messages.
            MenuItem* item = FindMenuItem(w->items, SHORT1FROMMP(mp1), true);
            if (!item) return MRFROMSHORT(FALSE);
            SetItemText(*item, CopyText(static_cast<PCSZ>(PVOIDFROMMP(mp2))));
            return MRFROMSHORT(TRUE);
        }
        case MM_QUERYITEMTEXT: {
            MenuItem* item = FindMenuItem(w->items, SHORT1FROMMP(mp1), true);
            int size = SHORT2FROMMP(mp1);
            char* buffer = static_cast<char*>(PVOIDFROMMP(mp2));
            if (!item || !buffer || size <= 0) return nullptr;
            // SIZE includes the zero: 5 bytes for "~Open" give "~Ope" and a result of 4.
            size_t n = std::min<size_t>(static_cast<size_t>(size - 1), item->text.size());
            std::memcpy(buffer, item->text.data(), n);
            buffer[n] = 0;
            return MRFROMSHORT(n);
        }
        case MM_DELETEITEM:
            RemoveItem(w->items, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1) != 0);
            // Answers with the number of top-level items left, whether or not one was removed.
            return MRFROMSHORT(static_cast<USHORT>(w->items.size()));
        case MM_QUERYITEMCOUNT: return MRFROMSHORT(static_cast<USHORT>(w->items.size()));
        case MM_INSERTITEM: return MRFROMSHORT(static_cast<USHORT>(MIT_ERROR));
        default: return nullptr;
    }
}

}  // namespace pm

using namespace pm;

HWND WinLoadMenu(HWND frame, HMODULE, ULONG id) {
    Window* owner = Find(frame);
    if (!owner || !IsTopLevel(owner)) return 0;
    return LoadMenu(owner, id);
}
