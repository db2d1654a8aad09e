// Named styles: the STYLE record (with its STYLEEXT when BIFF8 alone cannot say the style),
// the loaded STYLEEXT record, and the workbook's style list kept in name order.
#pragma once
#include <cstdint>
#include <string>

#include "Source/Core/BitConverter.h"
#include "Source/Core/uDictionary.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/BaseRecordList.h"

namespace vv {

class TBiff8XFMap;
class TXFRecordList;

// A loaded STYLEEXT body; a short body raises adapter message 14.
class TStyleExRecord : public TClonable<TStyleExRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0892;
  explicit TStyleExRecord(TBytes body);
  TStyleExRecord(const TStyleExRecord&) = default;

  bool BuiltIn() const { return (flags_ & 1) != 0; }
  bool Hidden() const { return (flags_ & 2) != 0; }
  bool CustomBuiltIn() const { return (flags_ & 4) != 0; }
  std::int32_t Category() const { return category_; }
  std::int32_t BuiltInId() const { return builtInId_; }
  const std::u16string& Name() const { return name_; }
  const TBytes& XFProps() const { return xfProps_; }

 private:
  std::uint8_t flags_ = 0;
  std::int32_t category_ = 0;
  std::int32_t builtInId_ = 0;
  std::u16string name_;
  TBytes xfProps_;
};

class TStyleRecord : public TClonable<TStyleRecord, TBaseRecord> {
 public:
  static constexpr std::int32_t RecordId = 0x0293;
  static constexpr std::int32_t MaxNameLength = 255;

  TStyleRecord(std::u16string name, std::int32_t xf, std::int32_t builtInId, std::int32_t level, bool hidden,
               bool customBuiltIn, std::int32_t category);
  // A loaded STYLE body; xfMap (may be nil) turns the BIFF8 XF index into a style-XF position.
  TStyleRecord(const TBytes& body, const TBiff8XFMap* xfMap);
  TStyleRecord(const TStyleRecord&) = default;

  static TStyleRecord* CreateBuiltIn(std::int32_t id, std::int32_t xf, std::int32_t level);
  static TStyleRecord* CreateUserDefined(const std::u16string& name, std::int32_t xf, std::int32_t category);
  // Empty: core message 153; above 255 characters: 154. Without raise both give the empty text.
  static std::u16string ValidateName(const std::u16string& name, bool raise);

  const std::u16string& Name() const { return name_; }
  void Set_Name(const std::u16string& name) { name_ = ValidateName(name, true); }
  bool IsBuiltInStyle() const { return BuiltInId >= 0; }
  bool Get_IsBiff8BuiltIn() const { return BuiltInId >= 0 && BuiltInId <= 9; }
  bool Get_NeedsStyleEx() const { return BuiltInId > 9 || !XFProps.empty(); }
  std::int32_t Get_iLevelBiff8() const { return Level < 0 ? 255 : Level; }
  // Takes the flags, category, id and properties of a loaded STYLEEXT.
  void AddStyleEx(const TStyleExRecord& styleEx);

  std::int32_t Get_GetId() const override { return RecordId; }
  TBaseRecord* DoCopyTo(TCoreSheetInfo* sheetInfo) const override;
  // STYLE and, when needed, STYLEEXT; the style XF's BIFF8 index comes from the save context.
  void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) override;
  std::int32_t TotalSize() const override { return NotWritten ? 0 : TotalSizeNoHeaders() + 4; }
  std::int32_t TotalSizeNoHeaders() const override;
  // By name, a-z folded; greater than any record that is not a style.
  std::int32_t CompareTo(const TBaseRecord* other) const override;

  std::int32_t Category = 0;
  std::int32_t XF = 0;
  std::int32_t BuiltInId = -1;
  std::int32_t Level = -1;
  bool Hidden = false;
  bool CustomBuiltIn = false;
  TBytes XFProps;
  bool NotWritten = false;

 private:
  std::int32_t StyleBodySize() const;
  std::int32_t StyleExBodySize() const;
  void SaveStyleEx(IDataStream& writer) const;

  std::u16string name_;
};

class TStyleRecordList : public TBaseRecordList<TStyleRecord> {
 public:
  TStyleRecordList();

  std::int32_t Count() const { return Get_Count(); }
  TStyleRecord* GetItem(std::int32_t index) const { return Get_Item(index); }
  bool Find(const std::u16string& name, TStyleRecord*& record) const { return byName_.TryGetValue(name, record); }
  // Also a built-in style named between blanks, as GetStyle finds it.
  bool HasStyle(const std::u16string& name) const {
    TStyleRecord* r;
    return FindStyle(name, r);
  }
  // The style XF of a name (a built-in one also between blanks); -1 for an unknown or invalid name.
  std::int32_t GetStyle(const std::u16string& name) const;
  // Core message 155 for an index out of range.
  std::int32_t GetStyle(std::int32_t index) const;
  std::u16string GetStyleName(std::int32_t index) const;
  // 0: Normal's name; else the last style on xf; empty when none.
  std::u16string GetStyleNameFromXF(std::int32_t xf) const;
  // Points name at xf, creating the style (built-in when the name is one) when absent.
  void SetStyle(const std::u16string& name, std::int32_t xf);
  void RenameStyle(const std::u16string& oldName, const std::u16string& newName);
  // Built-in styles cannot be deleted; cell XFs of a deleted style take parent 0.
  void DeleteStyle(const std::u16string& name, TXFRecordList* cellXFs);
  void AddStyleEx(const TStyleExRecord& styleEx);
  // Unwritten placeholders for the missing outline styles, at style-XF positions 1-14.
  void AddBiff8Outlines();
  TStyleRecord* NormalStyle() const { return normal_; }

  void OnAdd(TStyleRecord* record, std::int32_t index) override;
  void OnDelete(TStyleRecord* record, std::int32_t index) override;

 private:
  // Position of name, or ~insertion point.
  std::int32_t Search(const std::u16string& name);
  // The record of a name, or of the built-in style it names between blanks (" Good ").
  bool FindStyle(const std::u16string& name, TStyleRecord*& record) const;

  TStyleRecord* normal_ = nullptr;
  TFDictionary<std::u16string, TStyleRecord*> byName_;
};

}  // namespace vv
