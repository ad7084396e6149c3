// The stylesheet's text blocks. The template names palette colours as {KEY}; colours written
// directly are light values that the dark remap rewrites (white text is never rewritten).

#include "app/ui/stylesheet.h"

namespace vendello::app {

const char* stylesheet_template() {
    return R"qss(
* { outline: none; }
QWidget { font-family: "Inter", "Segoe UI"; }
QMainWindow, QWidget#root { background: {BG}; color: {TEXT}; }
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
QComboBox::down-arrow, QDateEdit::down-arrow {
    image: none; width: 0px; height: 0px;
    border-left: 4px solid transparent; border-right: 4px solid transparent;
    border-top: 5px solid {TEXT_MUTED};
}
QDateEdit { padding-right: 28px; min-width: 132px; }
QDateEdit::drop-down { border: none; width: 28px; subcontrol-origin: padding; subcontrol-position: center right; }
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button { width: 0px; border: none; }

QCalendarWidget QWidget#qt_calendar_navigationbar { background: {PURPLE_SOFT}; }
QCalendarWidget QToolButton { color: {TEXT}; background: transparent; border: none; padding: 4px 8px; font-weight: 600; }
QCalendarWidget QToolButton#qt_calendar_prevmonth, QCalendarWidget QToolButton#qt_calendar_nextmonth { qproperty-icon: none; min-width: 24px; }
QCalendarWidget QAbstractItemView { selection-background-color: {PURPLE}; selection-color: #FFFFFF; }

QPushButton, QToolButton { border-radius: 5px; font-size: 13px; }
QPushButton#primaryBtn {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7B5CFF, stop:1 {PURPLE});
    color: #FFFFFF; font-weight: 600; font-size: 13px; padding: 10px 16px; border: none;
}
QPushButton#primaryBtn:hover { background: {PURPLE_HOVER}; }
QPushButton#primaryBtn:disabled { background: #C4B5F5; color: #F4F0FF; }
QPushButton#secondaryBtn { background: #EEF0F5; color: {TEXT}; font-weight: 600; padding: 10px 16px; border: none; }
QPushButton#secondaryBtn:hover { background: #E4E7EE; }
QPushButton#dangerBtn { background: #E15252; color: #FFFFFF; font-weight: 600; padding: 10px 16px; border: none; }
QPushButton#dangerBtn:hover { background: #C93F44; }
QPushButton#outlineBtn { background: #FFFFFF; color: {TEXT}; border: 1px solid {BORDER}; font-weight: 600; padding: 10px 16px; }
QPushButton#outlineBtn:hover { background: #FAFBFE; border: 1px solid #D5D8E4; }
QPushButton#linkBtn { background: transparent; color: {PURPLE}; font-weight: 600; border: none; padding: 4px 6px; }
QPushButton#linkBtn:hover { color: {PURPLE_HOVER}; }
QPushButton#ghostTab { background: transparent; color: {TEXT_MUTED}; border: none; font-weight: 600; padding: 8px 14px; }
QPushButton#ghostTab:hover { background: #EEF0F4; }
QPushButton#ghostTab[active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7B5CFF, stop:1 {PURPLE});
    color: #FFFFFF;
}
QFrame#segmentBar { background: #EEF0F5; border-radius: 5px; }

QFrame#sidebar { background: {PANEL}; border: none; border-right: 1px solid {BORDER}; }
QFrame#sidebarFooter { background: transparent; border: none; border-top: 1px solid {BORDER}; }
QWidget#sidebarRail { background: transparent; }
QLabel#brandTitle { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 17px; font-weight: 700; color: {TEXT}; }
QLabel#sectionLabel { font-size: 10px; font-weight: 600; color: #9AA3B5; letter-spacing: 1.4px; padding: 16px 12px 6px 12px; }
QPushButton#navItem, QPushButton#navSettings {
    text-align: left; padding: 10px 14px; font-size: 14px; font-weight: 500;
    color: #6B7280; background: transparent; border: none; border-radius: 5px;
}
QPushButton#navItem:hover, QPushButton#navSettings:hover { background: #EEF0F6; color: {TEXT}; }
QPushButton#navItem[active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(110, 75, 248, 51), stop:0.55 rgba(110, 75, 248, 18), stop:1 rgba(110, 75, 248, 0));
    color: {PURPLE}; font-weight: 600; border-left: 3px solid {PURPLE}; padding-left: 11px;
}
QPushButton#navItem[collapsed="true"], QPushButton#navSettings[collapsed="true"] {
    text-align: center; min-width: 44px; padding: 10px 0px;
}
QPushButton#navItem[active="true"][collapsed="true"] { border-left: none; padding-left: 0px; }
QToolButton#sidebarLogout, QToolButton#sidebarTheme { background: transparent; border: none; border-radius: 5px; }
QToolButton#sidebarLogout:hover, QToolButton#sidebarTheme:hover { background: #EEF0F6; }
QLabel#adminName { font-size: 13px; font-weight: 500; color: {TEXT}; }

QWidget#pageRoot { background: {BG}; }
QLabel#pageTitle { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 28px; font-weight: 700; letter-spacing: -0.3px; color: {TEXT}; }
QLabel#pageMuted { font-size: 12px; color: #9CA3AF; }
QLabel#pageStatLabel { font-size: 11px; font-weight: 600; color: #9CA3AF; letter-spacing: 0.6px; }
QLabel#pageColHead { font-size: 11px; font-weight: 600; color: #9CA3AF; }
QFrame#pageStatCard { background: {PANEL}; border: 1px solid {BORDER}; border-radius: 5px; }
QLabel#muted { color: {TEXT_MUTED}; }
QLabel#errorText { font-size: 12px; color: {DANGER}; }
QLabel#successText { color: {SUCCESS}; font-family: "Outfit", "Inter", "Segoe UI"; font-weight: 700; }
QLabel#whEmptyTab { font-size: 15px; font-weight: 600; color: #9CA3AF; padding: 48px; }
QDialog#appDialog { background: {PANEL}; border-radius: 5px; }
QLabel#dialogMuted { font-size: 13px; color: #6B7280; }
QLabel#dialogFormLabel { font-size: 12px; font-weight: 600; color: #6B7280; }
QLabel#dialogValue { font-size: 13px; font-weight: 600; color: {TEXT}; }

QFrame#productCard { background: #FFFFFF; border: 1px solid #E6E8F0; border-radius: 5px; }
QFrame#productCard:hover { border: 1px solid #C4B5FD; }
QLabel#productName { font-size: 12px; font-weight: 500; color: #1A1D26; }
QLabel#productPrice { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 14px; font-weight: 700; color: #3B82F6; }
QLabel#productStock { font-size: 11px; color: #8E8E8E; }
QFrame#shiftCard { background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px; }
QFrame#receiptPanel, QWidget#receiptPanel { background: {PANEL}; border: none; border-left: 1px solid {BORDER}; }
QFrame#receiptItemRow { background: #F7F8FA; border-radius: 5px; }
QPushButton#keypadBtn, QPushButton#keypadClear {
    background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px;
    font-size: 18px; font-weight: 500; min-height: 40px; color: {TEXT};
}
QPushButton#keypadBtn:hover, QPushButton#keypadClear:hover { background: {PURPLE_SOFT}; }
QPushButton#keypadBtn:pressed, QPushButton#keypadClear:pressed { background: #E8E0FF; }
QPushButton#keypadClear { color: {TEXT_MUTED}; font-weight: 600; }
QLabel#payTotal { font-family: "Outfit", "Inter", "Segoe UI"; font-size: 18px; font-weight: 700; color: {TEXT}; }
QToolButton#cartRemoveBtn, QPushButton#cartRemoveBtn { background: transparent; border: 1px solid transparent; border-radius: 5px; }
QToolButton#cartRemoveBtn:hover, QPushButton#cartRemoveBtn:hover { background: #FEE2E2; border: 1px solid #FECACA; }
QPushButton#accordionBtn { text-align: left; background: transparent; border: none; font-size: 13px; font-weight: 600; color: {TEXT}; padding: 6px 2px; }
QWidget#contentCanvas { background: #F5F6F8; }
QToolButton#viewModeBtn, QPushButton#viewModeBtn {
    background: #F3F4F8; border: 1px solid #E8EAF0; border-radius: 5px;
    font-size: 15px; font-weight: 700; color: #6B7280;
}
QToolButton#viewModeBtn[active="true"], QPushButton#viewModeBtn[active="true"] { background: {PURPLE}; color: #FFFFFF; border: 1px solid {PURPLE}; }

QHeaderView::section {
    background: #F7F8FC; color: #9AA3B5; font-size: 11px; font-weight: 700; letter-spacing: 0.5px;
    padding: 12px 10px; border: none; border-bottom: 1px solid #EEF0F4;
}
QTableView, QTableWidget, QTreeView, QListView {
    background: #FFFFFF; border: 1px solid {BORDER}; border-radius: 5px;
    alternate-background-color: #F9FAFE; gridline-color: #EEF0F4;
    selection-background-color: #EDE9FE; selection-color: #1E2330;
}
QPushButton#settingsTab[active="true"] { background: {PURPLE}; color: #FFFFFF; border: 1px solid {PURPLE}; }
QFrame#pageStatCard QLabel, QFrame#settingsCard QLabel { background: transparent; }
QFrame#card, QFrame#statCard, QFrame#chartCard, QFrame#whStatCard, QFrame#balanceMetricCard,
QFrame#accountCard, QFrame#taskCard, QFrame#preorderCard, QFrame#orderCard, QFrame#menuDishCard,
QFrame#reportCard, QFrame#clientRow, QFrame#settingsEmpCard {
    background: #FFFFFF; border: 1px solid #E8EAF2; border-radius: 5px;
}
QLabel#statTitle, QLabel#whStatLabel, QLabel#balanceMetricLabel, QLabel#chartTitle { font-size: 12px; font-weight: 600; color: #6B7280; }
QLabel#statCaption, QLabel#whStatCaption { font-size: 11px; color: #9CA3AF; }
QPushButton#periodBtn, QPushButton#whTab, QPushButton#supplyTab, QPushButton#kioskTab, QPushButton#balanceSubTab, QPushButton#reportSecBtn {
    background: transparent; color: #6B7280; border: none; border-radius: 5px; padding: 8px 14px; font-weight: 600;
}
QPushButton#periodBtn:hover, QPushButton#whTab:hover, QPushButton#supplyTab:hover, QPushButton#kioskTab:hover,
QPushButton#balanceSubTab:hover, QPushButton#reportSecBtn:hover { background: #EEF0F4; }
QPushButton#periodBtn[active="true"], QPushButton#whTab[active="true"], QPushButton#supplyTab[active="true"],
QPushButton#kioskTab[active="true"], QPushButton#balanceSubTab[active="true"], QPushButton#reportSecBtn[active="true"] {
    background: {PURPLE}; color: #FFFFFF;
}
QPushButton#sellBtn { background: {SUCCESS}; color: #FFFFFF; font-weight: 700; font-size: 15px; padding: 12px 16px; border: none; border-radius: 5px; }
QFrame#statsDateEditFrame { background: #FFFFFF; border: 1px solid #E6E8F0; border-radius: 5px; }
QFrame#statsDateEditFrame:hover { border: 1px solid #D5D8E4; }
QDateEdit#statsDateEditInner { background: transparent; border: none; padding: 0px; min-width: 0px; min-height: 0px; }
QDateEdit#statsDateEditInner::drop-down { width: 16px; border: none; background: transparent; }
QDateEdit#statsDateEditInner::down-arrow { border: none; width: 0px; height: 0px; }
QToolButton#statsDateBtn { background: transparent; border: none; padding: 4px; }
QToolButton#statsDateBtn:hover { background: #EEF0F6; }
QMenu { background: #FFFFFF; color: #1E2330; border: 1px solid #E5E7EB; padding: 4px; }
QMenu::item { padding: 8px 20px 8px 12px; border-radius: 5px; }
QMenu::item:selected { background: #EDE9FE; }
)qss";
}

const char* stylesheet_shared_block() {
    return R"qss(
QWidget#terminalRoot { background: #F3F4FA; }
QWidget#receiptItemsHost, QScrollArea#receiptItemsScroll { background: transparent; border: none; }
QLabel#receiptItemName { font-size: 13px; font-weight: 500; color: #1E2330; }
QFrame#settingsCard { background: #FFFFFF; border: 1px solid #E8EAF2; border-radius: 5px; }
QFrame#settingsTipBox { background: #F5F3FF; border: 1px solid #DDD6FE; border-radius: 5px; }
QFrame#settingsTipBox QLabel { color: #4B5563; }
QLabel#settingsRole { font-size: 12px; color: #6B7280; }
QPushButton#settingsTab { background: #FFFFFF; color: #374151; border: 1px solid #E8EAF2; border-radius: 5px; padding: 8px 14px; font-weight: 600; }
QPushButton#settingsTab:hover { background: #F7F8FC; }
QLineEdit#lockedInput { background: #F3F4F8; color: #6B7280; }
)qss";
}

const char* stylesheet_dark_base() {
    return R"qss(
QWidget, QLabel, QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox, QPlainTextEdit, QTextEdit,
QListView, QListWidget, QTreeView, QTreeWidget, QTableView, QTableWidget, QHeaderView, QCheckBox, QRadioButton { color: #E8EAED; }
QComboBox QAbstractItemView { background: #12141C; color: #E8EAED; selection-background-color: #2A2440; }
QMenu { background: #171A22; color: #E8EAED; }
QLabel#pageMuted, QLabel#dialogMuted, QLabel#pageStatLabel, QLabel#sectionLabel, QLabel#balanceMuted,
QLabel#balancePeriodHint, QLabel#balanceMetricLabel, QLabel#statTitle, QLabel#supplyHint, QLabel#whEmptyTab,
QLabel#kioskCartEmpty, QLabel#productStock, QLabel#adminName { color: #9AA3B5; }
QPushButton#primaryBtn, QPushButton#dangerBtn, QPushButton#sellBtn, QPushButton#kioskCheckoutBtn,
QPushButton#navItem[active="true"], QPushButton#reportSecBtn[active="true"], QPushButton#whTab[active="true"],
QPushButton#supplyTab[active="true"], QPushButton#settingsTab[active="true"], QPushButton#kioskTab[active="true"],
QPushButton#periodBtn[active="true"], QPushButton#ghostTab[active="true"], QToolButton#viewModeBtn[active="true"],
QLabel#taskStatus { color: #FFFFFF; }
)qss";
}

const char* stylesheet_dark_overrides() {
    return R"qss(
QMainWindow, QWidget#root, QWidget#pageRoot, QWidget#terminalRoot, QWidget#warehouseRoot, QWidget#supplyRoot,
QWidget#statsRoot, QWidget#balanceRoot, QWidget#kioskRoot, QWidget#tvRoot { background: #0F1117; }
QFrame#sidebar, QFrame#receiptPanel, QWidget#receiptPanel { background: #171A22; }
QFrame#sidebarFooter { background: #171A22; }
QPushButton#navItem[active="true"] {
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(139, 114, 255, 51), stop:0.55 rgba(139, 114, 255, 18), stop:1 rgba(139, 114, 255, 0));
    color: #FFFFFF;
}
QPushButton#navItem:hover, QPushButton#navSettings:hover, QToolButton#sidebarLogout:hover, QToolButton#sidebarTheme:hover { background: #232836; color: #E8EAED; }
QFrame#card, QFrame#statCard, QFrame#chartCard, QFrame#whStatCard, QFrame#balanceMetricCard, QFrame#accountCard,
QFrame#taskCard, QFrame#preorderCard, QFrame#orderCard, QFrame#menuDishCard, QFrame#reportCard, QFrame#clientRow,
QFrame#settingsCard, QFrame#settingsEmpCard, QFrame#pageStatCard, QFrame#shiftCard, QFrame#productCard {
    background: #171A22; border: 1px solid #2C3140;
}
QFrame#card:hover, QFrame#statCard:hover, QFrame#accountCard:hover, QFrame#taskCard:hover, QFrame#preorderCard:hover,
QFrame#orderCard:hover, QFrame#menuDishCard:hover, QFrame#reportCard:hover, QFrame#clientRow:hover {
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
QCalendarWidget QWidget { background: #171A22; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: #1C2030; }
QCalendarWidget QAbstractItemView { selection-background-color: #8B72FF; }
QPushButton#outlineBtn, QPushButton#secondaryBtn, QPushButton#whTab, QPushButton#supplyTab, QPushButton#settingsTab {
    background: #1C2030; border: 1px solid #2C3140; color: #C5CAD6;
}
QPushButton#outlineBtn:hover, QPushButton#secondaryBtn:hover, QPushButton#whTab:hover, QPushButton#supplyTab:hover,
QPushButton#settingsTab:hover { background: #232836; border: 1px solid #3A4154; color: #E8EAED; }
QPushButton#whActBtn, QPushButton#accountBtn, QToolButton#viewModeBtn, QPushButton#viewModeBtn {
    background: #1C2030; border: 1px solid #2C3140; color: #C5CAD6;
}
QPushButton#whActBtn:hover, QPushButton#accountBtn:hover, QToolButton#viewModeBtn:hover, QPushButton#viewModeBtn:hover {
    background: #2A2440; color: #8B72FF;
}
QToolButton#viewModeBtn[active="true"], QPushButton#viewModeBtn[active="true"] { background: #8B72FF; border: 1px solid #8B72FF; color: #FFFFFF; }
QToolButton#cartRemoveBtn:hover, QPushButton#cartRemoveBtn:hover { background: #3A2428; border: 1px solid #5C3438; }
QToolButton#cartRemoveBtn:pressed, QPushButton#cartRemoveBtn:pressed { background: #4A2C30; }
QScrollBar::handle:vertical, QScrollBar::handle:horizontal { background: #3A4154; }
QScrollBar::handle:vertical:hover, QScrollBar::handle:horizontal:hover { background: #4A5268; }
QLabel#pageMuted, QLabel#dialogMuted, QLabel#pageStatLabel { color: #8B93A7; }
QToolTip { background: #171A22; color: #E8EAED; border: 1px solid #2C3140; }
QFrame#statsDateEditFrame { background: #12141C; border: 1px solid #2C3140; }
)qss";
}

const char* stylesheet_dark_inline_fixes() {
    return R"qss(
QFrame#productCard { background: #171A22; border: 1px solid #2C3140; }
QFrame#productCard:hover { border: 1px solid #8B72FF; }
QLabel#productName { color: #E8EAED; }
QLabel#productPrice { color: #8B72FF; }
QLabel#productStock { color: #9AA3B5; }
QFrame#receiptItemRow { background: #1C2030; border: 1px solid #2C3140; }
QFrame#receiptItemRow QLabel, QLabel#receiptItemName { color: #E8EAED; }
QWidget#contentCanvas { background: #12141C; }
QFrame#receiptPanel, QWidget#receiptPanel, QFrame#kioskCart, QFrame#shiftCard { background: #171A22; }
QFrame#receiptPanel QLabel, QFrame#kioskCart QLabel, QFrame#shiftCard QLabel { color: #E8EAED; }
QWidget#kioskRoot, QWidget#statsRoot, QWidget#balanceRoot { background: #0F1117; }
QPushButton#kioskTab, QPushButton#periodBtn, QPushButton#balanceSubTab, QPushButton#accountsFilterBtn { background: #1C2030; color: #C5CAD6; }
QPushButton#kioskTab[active="true"], QPushButton#periodBtn[active="true"], QPushButton#balanceSubTab[active="true"],
QPushButton#accountsFilterBtn[active="true"] { background: #8B72FF; color: #FFFFFF; }
QPushButton#keypadBtn, QPushButton#keypadClear { background: #1C2030; border: 1px solid #2C3140; }
QPushButton#keypadBtn:hover, QPushButton#keypadClear:hover { background: #232836; }
QLabel#payTotal { color: #E8EAED; }
QLabel#successText { color: #3DDC97; }
)qss";
}

}  // namespace vendello::app
