// The stylesheet's text blocks. The template names palette colours as {KEY}; colours written
// directly are light values that the dark remap rewrites (white text is never rewritten).
// Rules select a widget's look by its style class (the `styleClass` property, set_style_class);
// object names only identify widgets. Qt's own calendar parts keep their object-name selectors.

#include "app/ui/stylesheet.h"

namespace vendello::app {

// Base rules for both variants. The braces belong to each placeholder, which keeps {TEXT} apart
// from {TEXT_MUTED}; all other braces are plain QSS rule delimiters. A key used here has to exist
// in both palettes, or one variant is left without that colour. Selectors on [active="true"] and
// [collapsed="true"] read dynamic properties, which Qt evaluates when it polishes a widget. Code
// that changes such a property afterwards must have the widget repolished, or the old look stays
// on screen. Properties a dark rule doesn't mention, such as padding, radius and font, still come
// from here, so a geometry change affects both variants.
const char* stylesheet_template() {
    // When several rules match, the more specific one wins and a tie goes to the later one, so
    // order matters. QLineEdit:hover and QLineEdit:focus tie; focus comes second, so a focused
    // field keeps its purple border under the cursor. In the same way an active ghostTab, navItem
    // or periodBtn keeps its fill while hovered, and a keypad button shows its pressed colour. The
    // active navItem gives up padding for its marker: 3px border plus 11px padding-left equals the
    // usual 14px, so the text doesn't shift. The collapsed variant has to clear that border again,
    // or the centred content would sit off centre.
    return R"qss(
* { outline: none; }
QWidget { font-family: "Inter", "Segoe UI"; }
QMainWindow, QWidget[styleClass="root"] { background: {BG}; color: {TEXT}; }
QToolTip { background: #FFFFFF; color: #1E2330; border: 1px solid #E5E7EB; padding: 4px 8px; border-radius: 5px; }
QLabel { color: {TEXT}; background: transparent; }
QCheckBox, QRadioButton { color: {TEXT}; spacing: 8px; }

QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { width: 8px; margin: 2px; background: transparent; border: none; }
QScrollBar::handle:vertical { background: #C9CEDA; border-radius: 4px; min-height: 28px; }
QScrollBar::handle:vertical:hover { background: #B4BBCB; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; width: 0px; border: none; background: transparent; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
QScrollBar:horizontal { height: 8px; margin: 2px; background: transparent; border: none; }
QScrollBar::handle:horizontal { background: #C9CEDA; border-radius: 4px; min-width: 28px; }
QScrollBar::handle:horizontal:hover { background: #B4BBCB; }
QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { height: 0px; width: 0px; border: none; background: transparent; }
QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: transparent; }

QLineEdit, QComboBox, QDateEdit, QSpinBox, QPlainTextEdit, QTextEdit {
    background: {PANEL}; color: {TEXT}; border: 1px solid {BORDER}; border-radius: 5px;
    padding: 9px 12px; font-size: 13px; min-height: 20px;
    selection-background-color: {PURPLE}; selection-color: #FFFFFF;
}
QDoubleSpinBox {
    background: {PANEL}; color: {TEXT}; border: 1px solid {BORDER}; border-radius: 5px;
    padding: 8px 12px; font-size: 13px; min-height: 20px;
    selection-background-color: {PURPLE}; selection-color: #FFFFFF;
}
QLineEdit:hover, QComboBox:hover, QDateEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,
QPlainTextEdit:hover, QTextEdit:hover { border: 1px solid #D5D8E4; }
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid {PURPLE}; background: #FFFEFF; }
QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled { color: {TEXT_MUTED}; }
QComboBox::drop-down { border: none; width: 28px; subcontrol-origin: padding; subcontrol-position: center right; }
/* A triangle in TEXT_MUTED: an image, since a stylesheet border draws a bar. */
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/theme/arrow_down_light.png); width: 8px; height: 5px; }
QDateEdit { padding-right: 28px; min-width: 132px; }
QDateEdit::drop-down { border: none; width: 28px; subcontrol-origin: padding; subcontrol-position: center right; }
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button { width: 0px; border: none; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: {PURPLE_SOFT}; }
QCalendarWidget QToolButton { color: {TEXT}; background: transparent; border: none; padding: 4px 8px; font-weight: 600; }
QCalendarWidget QToolButton#qt_calendar_prevmonth, QCalendarWidget QToolButton#qt_calendar_nextmonth { min-width: 24px; }
/* No frame: the calendar sizes itself for its weeks alone, and a frame would cut the last one. */
QCalendarWidget QAbstractItemView { selection-background-color: {PURPLE}; selection-color: #FFFFFF; border: none; border-radius: 0px; }

QPushButton, QToolButton { border-radius: 5px; font-size: 13px; }
QPushButton[styleClass="primaryBtn"], QPushButton[styleClass="kioskCheckoutBtn"] {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7B5CFF, stop:1 {PURPLE});
    color: #FFFFFF; font-weight: 600; font-size: 13px; padding: 10px 16px; border: none;
}
QPushButton[styleClass="primaryBtn"]:hover, QPushButton[styleClass="kioskCheckoutBtn"]:hover { background: {PURPLE_HOVER}; }
QPushButton[styleClass="primaryBtn"]:disabled, QPushButton[styleClass="kioskCheckoutBtn"]:disabled { background: #C4B5F5; color: #F4F0FF; }
QPushButton[styleClass="secondaryBtn"] { background: #EEF0F5; color: {TEXT}; font-weight: 600; padding: 10px 16px; border: none; }
QPushButton[styleClass="secondaryBtn"]:hover { background: #E4E7EE; }
QPushButton[styleClass="dangerBtn"] { background: #E15252; color: #FFFFFF; font-weight: 600; padding: 10px 16px; border: none; }
QPushButton[styleClass="dangerBtn"]:hover { background: #C93F44; }
QPushButton[styleClass="outlineBtn"] { background: #FFFFFF; color: {TEXT}; border: 1px solid {BORDER}; font-weight: 600; padding: 10px 16px; }
QPushButton[styleClass="outlineBtn"]:hover { background: #FAFBFE; border: 1px solid #D5D8E4; }
QPushButton[styleClass="linkBtn"] { background: transparent; color: {PURPLE}; font-weight: 600; border: none; padding: 4px 6px; }
QPushButton[styleClass="linkBtn"]:hover { color: {PURPLE_HOVER}; }
QPushButton[styleClass="ghostTab"] { background: transparent; color: {TEXT_MUTED}; border: none; font-weight: 600; padding: 8px 14px; }
QPushButton[styleClass="ghostTab"]:hover { background: #EEF0F4; }
QPushButton[styleClass="ghostTab"][active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7B5CFF, stop:1 {PURPLE});
    color: #FFFFFF;
}
QFrame[styleClass="segmentBar"] { background: #EEF0F5; border-radius: 5px; }

QFrame[styleClass="sidebar"] { background: {PANEL}; border: none; border-right: 1px solid {BORDER}; }
QFrame[styleClass="sidebarFooter"] { background: transparent; border: none; border-top: 1px solid {BORDER}; }
QWidget[styleClass="sidebarRail"] { background: transparent; }
QLabel[styleClass="brandTitle"] { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 17px; font-weight: 700; color: {TEXT}; }
QLabel[styleClass="sectionLabel"] { font-size: 10px; font-weight: 600; color: #9AA3B5; letter-spacing: 1.4px; padding: 6px 12px 3px 12px; }
QPushButton[styleClass="navItem"], QPushButton[styleClass="navSettings"] {
    text-align: left; padding: 5px 14px; font-size: 14px; font-weight: 500;
    color: #6B7280; background: transparent; border: none; border-radius: 5px;
}
QPushButton[styleClass="navItem"]:hover, QPushButton[styleClass="navSettings"]:hover { background: #EEF0F6; color: {TEXT}; }
QPushButton[styleClass="navItem"][active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(110, 75, 248, 51), stop:0.55 rgba(110, 75, 248, 18), stop:1 rgba(110, 75, 248, 0));
    color: {PURPLE}; font-weight: 600; border-left: 3px solid {PURPLE}; padding-left: 11px;
}
QPushButton[styleClass="navItem"][collapsed="true"], QPushButton[styleClass="navSettings"][collapsed="true"] {
    text-align: center; min-width: 44px; padding: 5px 0px;
}
QPushButton[styleClass="navItem"][active="true"][collapsed="true"] { border-left: none; padding-left: 0px; }
QToolButton[styleClass="sidebarLogout"], QToolButton[styleClass="sidebarTheme"] { background: transparent; border: none; border-radius: 5px; }
QToolButton[styleClass="sidebarLogout"]:hover, QToolButton[styleClass="sidebarTheme"]:hover { background: #EEF0F6; }
QLabel[styleClass="adminName"] { font-size: 13px; font-weight: 500; color: {TEXT}; }

QWidget[styleClass="pageRoot"] { background: {BG}; }
QLabel[styleClass="pageTitle"] { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 28px; font-weight: 700; letter-spacing: -0.3px; color: {TEXT}; }
QLabel[styleClass="pageMuted"] { font-size: 12px; color: #9CA3AF; }
QLabel[styleClass="pageStatLabel"] { font-size: 11px; font-weight: 600; color: #9CA3AF; letter-spacing: 0.6px; }
QLabel[styleClass="pageColHead"] { font-size: 11px; font-weight: 600; color: #9CA3AF; }
QFrame[styleClass="pageStatCard"] { background: {PANEL}; border: 1px solid {BORDER}; border-radius: 5px; }
QFrame[styleClass="expenseFooter"], QFrame[styleClass="expenseSummary"] { background: {PANEL}; border: 1px solid {BORDER}; border-radius: 5px; }
QFrame[styleClass="expenseFooter"] QLabel, QFrame[styleClass="expenseSummary"] QLabel { background: transparent; }
QLabel[styleClass="reportFieldLabel"] { font-size: 11px; font-weight: 600; color: #9CA3AF; letter-spacing: 0.6px; }
QTableView[styleClass="expenseTable"]::item { padding: 0 14px; }
QLabel[styleClass="muted"] { color: {TEXT_MUTED}; }
QLabel[styleClass="errorText"] { font-size: 12px; color: {DANGER}; }
QLabel[styleClass="successText"] { color: {SUCCESS}; font-family: "Outfit", "Inter", "Segoe UI"; font-weight: 700; }
QLabel[styleClass="whEmptyTab"] { font-size: 15px; font-weight: 600; color: #9CA3AF; padding: 48px; }
QFrame[styleClass="whCatPanel"] { background: {PANEL}; border: 1px solid {BORDER}; border-radius: 5px; }
QLabel[styleClass="whCatHead"] { font-size: 11px; font-weight: 700; color: #9CA3AF; letter-spacing: 0.6px; padding: 2px 4px 6px 4px; }
QFrame[styleClass="whCatPanel"] QListView { background: transparent; border: none; }
QPushButton[styleClass="whSoftBtn"] { background: #EDE9FE; color: {PURPLE}; border: 1px solid #DDD6FE; font-weight: 600; padding: 10px 16px; }
QPushButton[styleClass="whSoftBtn"]:hover { background: #E4DEFD; }
QPushButton[styleClass="whLinkBtn"] { background: transparent; color: {PURPLE}; border: none; font-weight: 600; padding: 10px 8px; }
QPushButton[styleClass="whLinkBtn"]:hover { text-decoration: underline; }
QFrame[styleClass="kitCompRow"] { background: #F7F8FA; border: 1px solid {BORDER}; border-radius: 5px; }
QFrame[styleClass="kitPickPanel"], QFrame[styleClass="kitCompPanel"] { background: transparent; }
QLabel[styleClass="kitCompHead"] { font-size: 11px; font-weight: 700; color: #9CA3AF; letter-spacing: 0.6px; }
QLabel[styleClass="kitCompSku"] { font-size: 11px; font-weight: 600; color: #6B7280; }
QLabel[styleClass="kitCompName"] { font-size: 13px; font-weight: 600; color: {TEXT}; }
QLabel[styleClass="kitCompMeta"], QLabel[styleClass="kitCompCap"] { font-size: 11px; color: #9CA3AF; }
QLabel[styleClass="kitCompPurchase"], QLabel[styleClass="kitCompBuy"] { font-size: 13px; font-weight: 600; color: {TEXT}; }
QPushButton[styleClass="whActBtn"], QToolButton[styleClass="whActBtn"] { background: #FFFFFF; color: #374151; border: 1px solid {BORDER}; border-radius: 8px; font-weight: 700; padding: 0px; }
QPushButton[styleClass="whActBtn"]:hover, QToolButton[styleClass="whActBtn"]:hover { background: #EDE9FE; color: {PURPLE}; border: 1px solid #DDD6FE; }
QPushButton[styleClass="accountBtn"], QPushButton[styleClass="accountBtnDanger"] { background: #FFFFFF; color: #374151; border: 1px solid {BORDER}; border-radius: 6px; font-weight: 700; padding: 0px; }
QPushButton[styleClass="accountBtn"]:hover { background: #EDE9FE; color: {PURPLE}; border: 1px solid #DDD6FE; }
QPushButton[styleClass="accountBtnDanger"] { color: #E15252; }
QPushButton[styleClass="accountBtnDanger"]:hover { background: #FEE2E2; border: 1px solid #FCA5A5; }
QPushButton[styleClass="accountsFilterBtn"] { background: #F3F4F6; color: #374151; border: none; border-radius: 8px; padding: 6px 12px; font-weight: 600; }
QPushButton[styleClass="accountsFilterBtn"]:hover { background: #EEF0F4; }
QPushButton[styleClass="accountsFilterBtn"][active="true"] { background: {PURPLE}; color: #FFFFFF; }
QLabel[styleClass="accountBadgeCash"], QLabel[styleClass="accountBadgeBank"] { border-radius: 5px; padding: 2px 8px; font-size: 11px; font-weight: 700; }
QLabel[styleClass="accountBadgeCash"] { background: #E3F6EC; color: #22A06B; }
QLabel[styleClass="accountBadgeBank"] { background: #EDE9FE; color: #6E4BF8; }
QLabel[styleClass="orderBadgeNew"], QLabel[styleClass="orderBadgeAccepted"], QLabel[styleClass="orderBadgeReady"], QLabel[styleClass="orderBadgeDone"], QLabel[styleClass="orderBadgeCancelled"] { border-radius: 5px; padding: 2px 8px; font-size: 11px; font-weight: 700; }
QLabel[styleClass="orderBadgeNew"] { background: #EDE9FE; color: #6E4BF8; }
QLabel[styleClass="orderBadgeAccepted"] { background: #FEF3C7; color: #B45309; }
QLabel[styleClass="orderBadgeReady"] { background: #E3F6EC; color: #22A06B; }
QLabel[styleClass="orderBadgeDone"] { background: #EEF0F5; color: #6B7280; }
QLabel[styleClass="orderBadgeCancelled"] { background: #FEE2E2; color: #E15252; }
QLabel[styleClass="orderNum"] { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 16px; font-weight: 700; color: {TEXT}; }
QLabel[styleClass="orderTotal"] { color: {TEXT}; }
QPushButton[styleClass="whActDanger"], QToolButton[styleClass="whActDanger"] { background: #FFFFFF; color: {DANGER}; border: 1px solid #FBD5D5; border-radius: 8px; font-weight: 700; padding: 0px; }
QPushButton[styleClass="whActDanger"]:hover, QToolButton[styleClass="whActDanger"]:hover { background: #FEE2E2; }
QDialog[styleClass="appDialog"] { background: {PANEL}; border: 1px solid #D5D8E4; border-radius: 5px; }
QLabel[styleClass="dialogMuted"] { font-size: 13px; color: #6B7280; }
QLabel[styleClass="dialogFormLabel"] { font-size: 12px; font-weight: 600; color: #6B7280; }
QLabel[styleClass="dialogValue"] { font-size: 13px; font-weight: 600; color: {TEXT}; }

QFrame[styleClass="productCard"] { background: #FFFFFF; border: 1px solid #E6E8F0; border-radius: 5px; }
QFrame[styleClass="productCard"]:hover { border: 1px solid #C4B5FD; }
QLabel[styleClass="productName"] { font-size: 12px; font-weight: 500; color: #1A1D26; }
QLabel[styleClass="productPrice"] { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 14px; font-weight: 700; color: #3B82F6; }
QLabel[styleClass="productStock"] { font-size: 11px; color: #8E8E8E; }
QLabel[styleClass="productSku"] { font-size: 10px; color: #8E8E8E; }
QFrame[styleClass="shiftCard"] { background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px; }
QFrame[styleClass="receiptPanel"], QWidget[styleClass="receiptPanel"], QFrame[styleClass="kioskCart"] { background: {PANEL}; border: none; border-left: 1px solid {BORDER}; }
QFrame[styleClass="receiptItemRow"] { background: #F7F8FA; border-radius: 5px; }
QPushButton[styleClass="keypadBtn"], QPushButton[styleClass="keypadClear"] {
    background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px;
    font-size: 18px; font-weight: 500; color: {TEXT};
}
QPushButton[styleClass="keypadBtn"]:hover, QPushButton[styleClass="keypadClear"]:hover { background: {PURPLE_SOFT}; }
QPushButton[styleClass="keypadBtn"]:pressed, QPushButton[styleClass="keypadClear"]:pressed { background: #E8E0FF; }
QPushButton[styleClass="keypadClear"] { color: {TEXT_MUTED}; font-weight: 600; }
QLabel[styleClass="payTotal"] { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 18px; font-weight: 700; color: {TEXT}; }
QToolButton[styleClass="cartRemoveBtn"], QPushButton[styleClass="cartRemoveBtn"] { background: transparent; border: 1px solid transparent; border-radius: 5px; }
QToolButton[styleClass="cartRemoveBtn"]:hover, QPushButton[styleClass="cartRemoveBtn"]:hover { background: #FEE2E2; border: 1px solid #FECACA; }
QPushButton[styleClass="accordionBtn"] { text-align: left; background: transparent; border: none; font-size: 13px; font-weight: 600; color: {TEXT}; padding: 6px 2px; }
QWidget[styleClass="contentCanvas"] { background: #F5F6F8; }
QToolButton[styleClass="viewModeBtn"], QPushButton[styleClass="viewModeBtn"] {
    background: #F3F4F8; border: 1px solid #E8EAF0; border-radius: 5px;
    font-size: 15px; font-weight: 700; color: #6B7280;
}
QToolButton[styleClass="viewModeBtn"][active="true"], QPushButton[styleClass="viewModeBtn"][active="true"] { background: {PURPLE}; color: #FFFFFF; border: 1px solid {PURPLE}; }

QHeaderView::section {
    background: #F7F8FC; color: #9AA3B5; font-size: 11px; font-weight: 700; letter-spacing: 0.5px;
    padding: 12px 6px; border: none; border-bottom: 1px solid #EEF0F4;
}
QTableView, QTableWidget, QTreeView, QListView {
    background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px;
    alternate-background-color: #F9FAFE; gridline-color: #EEF0F4;
    selection-background-color: #EDE9FE; selection-color: #1E2330;
}
QPushButton[styleClass="settingsTab"][active="true"] { background: {PURPLE}; color: #FFFFFF; border: 1px solid {PURPLE}; }
QFrame[styleClass="pageStatCard"] QLabel, QFrame[styleClass="settingsCard"] QLabel { background: transparent; }
QFrame[styleClass="card"], QFrame[styleClass="statCard"], QFrame[styleClass="chartCard"], QFrame[styleClass="whStatCard"], QFrame[styleClass="balanceMetricCard"],
QFrame[styleClass="accountCard"], QFrame[styleClass="taskCard"], QFrame[styleClass="preorderCard"], QFrame[styleClass="orderCard"], QFrame[styleClass="menuDishCard"],
QFrame[styleClass="reportCard"], QFrame[styleClass="clientRow"], QFrame[styleClass="settingsEmpCard"] {
    background: #FFFFFF; border: 1px solid #E8EAF2; border-radius: 5px;
}
QLabel[styleClass="statTitle"], QLabel[styleClass="whStatLabel"], QLabel[styleClass="balanceMetricLabel"], QLabel[styleClass="chartTitle"] { font-size: 12px; font-weight: 600; color: #6B7280; }
QLabel[styleClass="statCaption"], QLabel[styleClass="whStatCaption"] { font-size: 11px; color: #9CA3AF; }
QPushButton[styleClass="periodBtn"], QPushButton[styleClass="whTab"], QPushButton[styleClass="supplyTab"], QPushButton[styleClass="kioskTab"], QPushButton[styleClass="balanceSubTab"], QPushButton[styleClass="reportSecBtn"] {
    background: transparent; color: #6B7280; border: none; border-radius: 5px; padding: 8px 14px; font-weight: 600;
}
QPushButton[styleClass="periodBtn"]:hover, QPushButton[styleClass="whTab"]:hover, QPushButton[styleClass="supplyTab"]:hover, QPushButton[styleClass="kioskTab"]:hover,
QPushButton[styleClass="balanceSubTab"]:hover, QPushButton[styleClass="reportSecBtn"]:hover { background: #EEF0F4; }
QPushButton[styleClass="periodBtn"][active="true"], QPushButton[styleClass="whTab"][active="true"], QPushButton[styleClass="supplyTab"][active="true"],
QPushButton[styleClass="kioskTab"][active="true"], QPushButton[styleClass="balanceSubTab"][active="true"], QPushButton[styleClass="reportSecBtn"][active="true"] {
    background: {PURPLE}; color: #FFFFFF;
}
QPushButton[styleClass="sellBtn"] { background: {SUCCESS}; color: #FFFFFF; font-weight: 700; font-size: 15px; padding: 12px 16px; border: none; border-radius: 5px; }
QFrame[styleClass="statsDateEditFrame"] { background: #FFFFFF; border: 1px solid #E6E8F0; border-radius: 5px; }
QFrame[styleClass="statsDateEditFrame"]:hover { border: 1px solid #D5D8E4; }
/* Named with :focus too: a class selector alone ties with the generic focus rule of the dark block. */
QDateEdit[styleClass="statsDateEditInner"], QDateEdit[styleClass="statsDateEditInner"]:focus { background: transparent; border: none; padding: 0px; min-width: 0px; min-height: 0px; }
QDateEdit[styleClass="statsDateEditInner"]::drop-down { width: 16px; border: none; background: transparent; }
QDateEdit[styleClass="statsDateEditInner"]::down-arrow { image: none; width: 0px; height: 0px; }
QToolButton[styleClass="statsDateBtn"] { background: transparent; border: none; padding: 4px; }
QToolButton[styleClass="statsDateBtn"]:hover { background: #EEF0F6; }
QMenu { background: #FFFFFF; color: #1E2330; border: 1px solid #E5E7EB; padding: 4px; }
QMenu::item { padding: 8px 20px 8px 12px; border-radius: 5px; }
QMenu::item:selected { background: #EDE9FE; }
)qss";
}

// Component rules written with literal light colours and no {KEY} placeholders. A colour added
// here therefore needs either a pair in dark_remap() or a rule in one of the dark blocks. Both
// routes are in use: terminalRoot, settingsCard and receiptItemName have their own dark rules,
// while settingsTipBox, settingsRole and lockedInput have none and depend on the remap for their
// dark look. Some components are split between blocks: the active look of settingsTab and the
// transparent labels inside settingsCard are in the template, so a change to either component has
// to be checked in both places.
const char* stylesheet_shared_block() {
    // The literal begins and ends with a line break, so blocks joined end to end don't run into
    // each other. lockedInput carries an attribute, which outweighs the bare QLineEdit rules of
    // the template and the dark overrides: it keeps its own background and text colour, while
    // border and padding still come from the generic rule. It changes only the look; making the
    // field read-only is up to the code that creates it. The label rule of settingsTipBox counts
    // one attribute and two types, so it also recolours labels inside the box that have a style
    // class of their own, such as dialogMuted.
    return R"qss(
QWidget[styleClass="terminalRoot"] { background: #F3F4FA; }
QWidget[styleClass="receiptItemsHost"], QScrollArea[styleClass="receiptItemsScroll"] { background: transparent; border: none; }
QLabel[styleClass="receiptItemName"] { font-size: 13px; font-weight: 500; color: #1E2330; }
QFrame[styleClass="settingsCard"] { background: #FFFFFF; border: 1px solid #E8EAF2; border-radius: 5px; }
QFrame[styleClass="settingsTipBox"] { background: #F5F3FF; border: 1px solid #DDD6FE; border-radius: 5px; }
QFrame[styleClass="settingsTipBox"] QLabel { color: #4B5563; }
QLabel[styleClass="settingsRole"] { font-size: 12px; color: #6B7280; }
QPushButton[styleClass="settingsTab"] { background: #FFFFFF; color: #374151; border: 1px solid #E8EAF2; border-radius: 5px; padding: 8px 14px; font-weight: 600; }
QPushButton[styleClass="settingsTab"]:hover { background: #F7F8FC; }
QLineEdit[styleClass="lockedInput"] { background: #F3F4F8; color: #6B7280; }
)qss";
}

const char* stylesheet_dark_base() {
    return R"qss(
QWidget, QLabel, QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit,
QListView, QListWidget, QTreeView, QTreeWidget, QTableView, QTableWidget, QHeaderView, QCheckBox, QRadioButton { color: #E8EAED; }
QComboBox QAbstractItemView { background: #12141C; color: #E8EAED; selection-background-color: #2A2440; }
QMenu { background: #171A22; color: #E8EAED; }
QLabel[styleClass="pageMuted"], QLabel[styleClass="dialogMuted"], QLabel[styleClass="pageStatLabel"], QLabel[styleClass="sectionLabel"], QLabel[styleClass="balanceMuted"],
QLabel[styleClass="balancePeriodHint"], QLabel[styleClass="balanceMetricLabel"], QLabel[styleClass="statTitle"], QLabel[styleClass="supplyHint"], QLabel[styleClass="whEmptyTab"],
QLabel[styleClass="kioskCartEmpty"], QLabel[styleClass="productStock"], QLabel[styleClass="productSku"], QLabel[styleClass="adminName"] { color: #9AA3B5; }
QPushButton[styleClass="primaryBtn"], QPushButton[styleClass="dangerBtn"], QPushButton[styleClass="sellBtn"], QPushButton[styleClass="kioskCheckoutBtn"],
QPushButton[styleClass="navItem"][active="true"], QPushButton[styleClass="reportSecBtn"][active="true"], QPushButton[styleClass="whTab"][active="true"],
QPushButton[styleClass="supplyTab"][active="true"], QPushButton[styleClass="settingsTab"][active="true"], QPushButton[styleClass="kioskTab"][active="true"],
QPushButton[styleClass="periodBtn"][active="true"], QPushButton[styleClass="ghostTab"][active="true"], QToolButton[styleClass="viewModeBtn"][active="true"],
QLabel[styleClass="taskStatus"] { color: #FFFFFF; }
)qss";
}

const char* stylesheet_dark_overrides() {
    return R"qss(
QMainWindow, QWidget[styleClass="root"], QWidget[styleClass="pageRoot"], QWidget[styleClass="terminalRoot"], QWidget[styleClass="warehouseRoot"], QWidget[styleClass="supplyRoot"],
QWidget[styleClass="statsRoot"], QWidget[styleClass="balanceRoot"], QWidget[styleClass="kioskRoot"], QWidget[styleClass="tvRoot"] { background: #0F1117; }
QFrame[styleClass="sidebar"], QFrame[styleClass="receiptPanel"], QWidget[styleClass="receiptPanel"] { background: #171A22; }
QFrame[styleClass="sidebarFooter"] { background: #171A22; }
QPushButton[styleClass="navItem"][active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(139, 114, 255, 51), stop:0.55 rgba(139, 114, 255, 18), stop:1 rgba(139, 114, 255, 0));
    color: #FFFFFF;
}
QPushButton[styleClass="navItem"]:hover, QPushButton[styleClass="navSettings"]:hover, QToolButton[styleClass="sidebarLogout"]:hover, QToolButton[styleClass="sidebarTheme"]:hover { background: #232836; color: #E8EAED; }
QFrame[styleClass="card"], QFrame[styleClass="statCard"], QFrame[styleClass="chartCard"], QFrame[styleClass="whStatCard"], QFrame[styleClass="balanceMetricCard"], QFrame[styleClass="accountCard"],
QFrame[styleClass="taskCard"], QFrame[styleClass="preorderCard"], QFrame[styleClass="orderCard"], QFrame[styleClass="menuDishCard"], QFrame[styleClass="reportCard"], QFrame[styleClass="clientRow"],
QFrame[styleClass="settingsCard"], QFrame[styleClass="settingsEmpCard"], QFrame[styleClass="pageStatCard"], QFrame[styleClass="shiftCard"], QFrame[styleClass="productCard"] {
    background: #171A22; border: 1px solid #2C3140;
}
QFrame[styleClass="card"]:hover, QFrame[styleClass="statCard"]:hover, QFrame[styleClass="accountCard"]:hover, QFrame[styleClass="taskCard"]:hover, QFrame[styleClass="preorderCard"]:hover,
QFrame[styleClass="orderCard"]:hover, QFrame[styleClass="menuDishCard"]:hover, QFrame[styleClass="reportCard"]:hover, QFrame[styleClass="clientRow"]:hover {
    background: #1C2030; border: 1px solid #3A4154;
}
QTableView, QTableWidget, QTreeView, QListView {
    background: #171A22; alternate-background-color: #1C2030; gridline-color: #2A2F3C;
    selection-background-color: #2A2440; selection-color: #E8EAED; border: 1px solid #2C3140;
}
QTableView::item, QTableWidget::item { border-bottom: 1px solid #2A2F3C; }
QHeaderView::section { background: #1C2030; color: #8B93A7; border-bottom: 1px solid #2A2F3C; }
QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit {
    background: #12141C; border: 1px solid #2C3140; selection-background-color: #8B72FF;
}
QLineEdit:focus, QComboBox:focus, QDateEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid #8B72FF; }
QMenu { border: 1px solid #2C3140; }
QMenu::item { padding: 8px 20px 8px 12px; }
QMenu::item:selected { background: #2A2440; }
QMenu::item:disabled { color: #6B7280; }
QMenu::separator { height: 1px; background: #2C3140; margin: 4px 6px; }
QComboBox::down-arrow, QDateEdit::down-arrow { image: url(:/theme/arrow_down_dark.png); }
QCalendarWidget QWidget { background: #171A22; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: #1C2030; }
QCalendarWidget QAbstractItemView { selection-background-color: #8B72FF; }
QPushButton[styleClass="outlineBtn"], QPushButton[styleClass="secondaryBtn"], QPushButton[styleClass="whTab"], QPushButton[styleClass="supplyTab"], QPushButton[styleClass="settingsTab"] {
    background: #1C2030; border: 1px solid #2C3140; color: #C5CAD6;
}
QPushButton[styleClass="outlineBtn"]:hover, QPushButton[styleClass="secondaryBtn"]:hover, QPushButton[styleClass="whTab"]:hover, QPushButton[styleClass="supplyTab"]:hover,
QPushButton[styleClass="settingsTab"]:hover { background: #232836; border: 1px solid #3A4154; color: #E8EAED; }
QPushButton[styleClass="whActBtn"], QPushButton[styleClass="accountBtn"], QToolButton[styleClass="viewModeBtn"], QPushButton[styleClass="viewModeBtn"] {
    background: #1C2030; border: 1px solid #2C3140; color: #C5CAD6;
}
QPushButton[styleClass="whActBtn"]:hover, QPushButton[styleClass="accountBtn"]:hover, QToolButton[styleClass="viewModeBtn"]:hover, QPushButton[styleClass="viewModeBtn"]:hover {
    background: #2A2440; color: #8B72FF;
}
QToolButton[styleClass="viewModeBtn"][active="true"], QPushButton[styleClass="viewModeBtn"][active="true"] { background: #8B72FF; border: 1px solid #8B72FF; color: #FFFFFF; }
QToolButton[styleClass="cartRemoveBtn"]:hover, QPushButton[styleClass="cartRemoveBtn"]:hover { background: #3A2428; border: 1px solid #5C3438; }
QToolButton[styleClass="cartRemoveBtn"]:pressed, QPushButton[styleClass="cartRemoveBtn"]:pressed { background: #4A2C30; }
QScrollBar::handle:vertical, QScrollBar::handle:horizontal { background: #3A4154; }
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { background: #4A5268; }
QLabel[styleClass="pageMuted"], QLabel[styleClass="dialogMuted"], QLabel[styleClass="pageStatLabel"] { color: #8B93A7; }
QPushButton[styleClass="whActDanger"], QToolButton[styleClass="whActDanger"] { background: #1C2030; border: 1px solid #5C3438; }
QPushButton[styleClass="whActDanger"]:hover, QToolButton[styleClass="whActDanger"]:hover { background: #3A2428; }
QPushButton[styleClass="whSoftBtn"] { background: #2A2440; color: #B9A8FF; border: 1px solid #3A3358; }
QPushButton[styleClass="whSoftBtn"]:hover { background: #332C4E; }
QPushButton[styleClass="whLinkBtn"] { color: #B9A8FF; }
QToolTip { background: #171A22; color: #E8EAED; border: 1px solid #2C3140; }
QFrame[styleClass="statsDateEditFrame"] { background: #12141C; border: 1px solid #2C3140; }
)qss";
}

const char* stylesheet_dark_inline_fixes() {
    return R"qss(
QFrame[styleClass="productCard"] { background: #171A22; border: 1px solid #2C3140; }
QFrame[styleClass="productCard"]:hover { border: 1px solid #8B72FF; }
QLabel[styleClass="productName"] { color: #E8EAED; }
QLabel[styleClass="productPrice"] { color: #8B72FF; }
QLabel[styleClass="productStock"], QLabel[styleClass="productSku"] { color: #9AA3B5; }
QFrame[styleClass="receiptItemRow"] { background: #1C2030; border: 1px solid #2C3140; }
QFrame[styleClass="receiptItemRow"] QLabel, QLabel[styleClass="receiptItemName"] { color: #E8EAED; }
QWidget[styleClass="contentCanvas"] { background: #12141C; }
QFrame[styleClass="receiptPanel"], QWidget[styleClass="receiptPanel"], QFrame[styleClass="kioskCart"], QFrame[styleClass="shiftCard"] { background: #171A22; }
QFrame[styleClass="receiptPanel"] QLabel, QFrame[styleClass="kioskCart"] QLabel, QFrame[styleClass="shiftCard"] QLabel { color: #E8EAED; }
QFrame[styleClass="receiptPanel"] QLabel[styleClass="pageMuted"] { color: #8B93A7; }
QFrame[styleClass="receiptPanel"] QLabel[styleClass="successText"] { color: #3DDC97; }
QWidget[styleClass="kioskRoot"], QWidget[styleClass="statsRoot"], QWidget[styleClass="balanceRoot"] { background: #0F1117; }
QPushButton[styleClass="kioskTab"], QPushButton[styleClass="periodBtn"], QPushButton[styleClass="balanceSubTab"], QPushButton[styleClass="accountsFilterBtn"] { background: #1C2030; color: #C5CAD6; }
QPushButton[styleClass="kioskTab"][active="true"], QPushButton[styleClass="periodBtn"][active="true"], QPushButton[styleClass="balanceSubTab"][active="true"],
QPushButton[styleClass="accountsFilterBtn"][active="true"] { background: #8B72FF; color: #FFFFFF; }
QPushButton[styleClass="accountBtnDanger"] { background: #1C2030; border: 1px solid #2C3140; color: #F07171; }
QPushButton[styleClass="accountBtnDanger"]:hover { background: #3A1F24; border: 1px solid #5C3438; }
QLabel[styleClass="accountBadgeCash"] { background: #143026; color: #3DDC97; }
QLabel[styleClass="accountBadgeBank"] { background: #2A2440; color: #B9A8FF; }
QLabel[styleClass="orderBadgeNew"] { background: #2A2440; color: #B9A8FF; }
QLabel[styleClass="orderBadgeAccepted"] { background: #3A2E14; color: #F5C04A; }
QLabel[styleClass="orderBadgeReady"] { background: #143026; color: #3DDC97; }
QLabel[styleClass="orderBadgeDone"] { background: #262A36; color: #A0A7B8; }
QLabel[styleClass="orderBadgeCancelled"] { background: #3A2428; color: #F08080; }
QPushButton[styleClass="keypadBtn"], QPushButton[styleClass="keypadClear"] { background: #1C2030; border: 1px solid #2C3140; }
QPushButton[styleClass="keypadBtn"]:hover, QPushButton[styleClass="keypadClear"]:hover { background: #232836; }
QLabel[styleClass="payTotal"] { color: #E8EAED; }
QLabel[styleClass="successText"] { color: #3DDC97; }
)qss";
}

}  // namespace vendello::app
