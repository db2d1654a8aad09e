// Toolkit-free models of the window's controls. A front end binds them to widgets; the
// window's handlers read and change them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextLines.h"

namespace app {

// Where a control docks in its parent.
enum class TAlignLayout { None, Top, MostTop, Bottom, MostBottom, Left, Client };

struct TEdit {
  std::u16string Text;
  bool Visible = true;
  int Tag = 0;
  int Height = 22;
  TAlignLayout Align = TAlignLayout::None;
  std::function<void()> OnChange;

  // Changes the text as the user does: runs OnChange when the text changes.
  void Edit(std::u16string_view text) {
    if (text == Text) return;
    Text = text;
    if (OnChange) OnChange();
  }
};

struct TButton {
  std::u16string Text;
  bool Default = false;
  bool Visible = true;
};

struct TCheckBox {
  std::u16string Text;
  bool IsChecked = false;
  bool Visible = true;
};

struct TPanel {
  bool Visible = true;
  int Width = 0;
};

struct TMenuItem {
  std::u16string Text;
  bool Visible = true;
};

// Whole-number spin box.
struct TSpinBox {
  int Min = 0;
  int Max = 0;
  int Value = 0;
  std::function<void()> OnChange;
};

// Items with one selected (-1: none).
struct TComboBox {
  std::vector<std::u16string> Items;
  int ItemIndex = -1;
  bool Visible = true;
  std::function<void()> OnChange;
  int Tag = 0;
  int Height = 22;
  int DropDownCount = 8;
  TAlignLayout Align = TAlignLayout::None;

  bool HasSelection() const { return ItemIndex >= 0 && ItemIndex < static_cast<int>(Items.size()); }
  std::u16string Selected() const { return HasSelection() ? Items[ItemIndex] : std::u16string(); }
  // Index of the item with exactly this text; -1 when none.
  int IndexOf(std::u16string_view text) const {
    for (size_t i = 0; i < Items.size(); ++i)
      if (Items[i] == text) return static_cast<int>(i);
    return -1;
  }
  // Selects an item (a user's choice): runs OnChange when the selection changes.
  void Select(int index) {
    if (index == ItemIndex) return;
    ItemIndex = index;
    if (OnChange) OnChange();
  }
};

struct TRadioGroup : TComboBox {
  int Height = 0;
};

struct TMemo {
  platform::TTextLines Lines;
  // Counts the changes of Lines: a view lays the text out again only when it moves.
  uint64_t LinesVersion = 0;
  std::u16string FontFamily;
  bool WordWrap = false;
};

struct TTabItem {
  std::u16string Text;
  bool Visible = true;
};

struct TTabControl {
  std::vector<TTabItem> Tabs;
  int TabIndex = 0;
};

enum class TTextAlign { Leading, Trailing, Center };


// Padding or margins, in pixels.
struct TBounds {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct TLabel {
  std::u16string Text;
  bool AutoSize = false;
  TAlignLayout Align = TAlignLayout::None;
  TTextAlign TextAlign = TTextAlign::Leading;
  bool VertCentered = false;
  TBounds Margins;
  TBounds Padding;
  int Width = 0;
  int Height = 17;
};

// A container that lays out its children; `Parent` is the control it sits in.
struct TLayout {
  const void* Parent = nullptr;
  TAlignLayout Align = TAlignLayout::None;
  TBounds Padding;
  int Height = 0;
};

struct TScrollBox : TLayout {
  bool Visible = true;
  bool ShowScrollBars = false;
};

struct TGridColumn {
  std::u16string Header;
  TTextAlign HorzAlign = TTextAlign::Leading;
  int Width = 0;  // pixels
};

// A grid holding no cell texts: every visible cell asks OnGetValue.
struct TGrid {
  std::vector<TGridColumn> Columns;
  int RowCount = 0;
  int RowHeight = 21;
  std::function<std::u16string(int col, int row)> OnGetValue;
  int UpdateCount = 0;
  int Repaints = 0;  // how often the front end was asked to redraw

  void BeginUpdate() { ++UpdateCount; }
  void EndUpdate() {
    if (UpdateCount > 0 && --UpdateCount == 0) ++Repaints;
  }
  void Repaint() { ++Repaints; }
  std::u16string Cell(int col, int row) const { return OnGetValue ? OnGetValue(col, row) : std::u16string(); }
};

struct TOpenDialog {
  std::u16string Title;
  std::u16string Filter;
  int FilterIndex = 0;
  std::u16string InitialDir;
  std::u16string FileName;            // the first chosen file
  std::vector<std::u16string> Files;  // every chosen file, in the dialog's order
  bool AllowMultiSelect = false;
};

struct TSaveDialog {
  std::u16string Title;
  std::u16string Filter;
  std::u16string InitialDir;
  std::u16string FileName;
  bool OverwritePrompt = false;
};

}  // namespace app
