// The owning, ordered list of records of one kind.
#pragma once
#include <cstdint>

#include "Source/Core/VereVadObject.h"
#include "Source/Core/uObjectList.h"
#include "Source/XlsAdapter/BaseRecord.h"
#include "Source/XlsAdapter/XlsMessages.h"

namespace vv {

// Orders records by CompareTo; nil records go last.
template <class T>
class TBaseRecordComparer : public IComparer<T*> {
 public:
  int Compare(T* const& a, T* const& b) const override {
    if (a == nullptr) return b == nullptr ? 0 : 1;
    if (b == nullptr) return -1;
    return a->CompareTo(b);
  }
  static const TBaseRecordComparer* Instance() {
    static const TBaseRecordComparer instance;
    return &instance;
  }
};

// OnAdd and OnDelete are never called with a nil record.
template <class T>
class TBaseRecordList : public TVereVadObject {
 public:
  // No comparer: records order by their CompareTo.
  explicit TBaseRecordList(const IComparer<T*>* comparer = nullptr)
      : items_(comparer != nullptr ? comparer : TBaseRecordComparer<T>::Instance()) {}
  TBaseRecordList(const TBaseRecordList&) = delete;
  TBaseRecordList& operator=(const TBaseRecordList&) = delete;

  virtual T* CloneRecord(const T* record, TCoreSheetInfo* sheetInfo) const {
    TBaseRecord* copy = TBaseRecord::Clone(record, sheetInfo);
    if (copy == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(copy);
    if (typed == nullptr) {
      TBaseRecord::ReleaseRec(copy);
      XlsMessages::ThrowException(0);
    }
    return typed;
  }
  // Sums of TotalSize / TotalSizeNoHeaders of the non-nil records.
  virtual std::int64_t Get_TotalSize() const {
    std::int64_t total = 0;
    for (std::int32_t i = Get_Count() - 1; i >= 0; --i)
      if (const T* r = Get_Item(i)) total += r->TotalSize();
    return total;
  }
  virtual std::int64_t Get_TotalSizeNoHeaders() const {
    std::int64_t total = 0;
    for (std::int32_t i = Get_Count() - 1; i >= 0; --i)
      if (const T* r = Get_Item(i)) total += r->TotalSizeNoHeaders();
    return total;
  }
  // OnDelete, then removes and frees the record.
  virtual void Delete(std::int32_t index) {
    if (T* r = Get_Item(index)) OnDelete(r, index);
    items_.Delete(index);
  }
  virtual void OnAdd(T* /*record*/, std::int32_t /*index*/) {}
  virtual void OnDelete(T* /*record*/, std::int32_t /*index*/) {}
  // OnDelete for every record from the last to the first, then removes and frees all.
  virtual void Clear() {
    for (std::int32_t i = Get_Count() - 1; i >= 0; --i)
      if (T* r = Get_Item(i)) OnDelete(r, i);
    items_.Clear();
  }
  virtual void Sort() {
    items_.Sort();
    sorted_ = true;
  }
  // Appends clones of the source's records; copying a list into itself raises adapter message 0.
  virtual void CopyFrom(const TBaseRecordList* source, TCoreSheetInfo* sheetInfo) {
    if (source == this) XlsMessages::ThrowException(0);
    if (source == nullptr) return;
    items_.SetCapacity(Get_Count() + source->Get_Count());
    for (std::int32_t i = 0; i < source->Get_Count(); ++i) {
      T* copy = CloneRecord(source->Get_Item(i), sheetInfo);
      items_.Add(copy);
      if (copy != nullptr) OnAdd(copy, i);
    }
  }
  virtual void SaveToStream(IDataStream& writer, TSaveData* saveData, std::int32_t row) {
    for (std::int32_t i = 0; i < Get_Count(); ++i)
      if (T* r = Get_Item(i)) r->SaveToStream(writer, saveData, row);
  }
  virtual void SaveToPxl(IDataStream& writer, TSaveData* saveData, std::int32_t row) {
    for (std::int32_t i = 0; i < Get_Count(); ++i)
      if (T* r = Get_Item(i)) r->SaveToPxl(writer, saveData, row);
  }

  std::int32_t Get_Count() const { return items_.Count(); }
  T* Get_Item(std::int32_t index) const { return items_.GetItemTyped(index); }
  // Replaces (and frees) the record at index.
  void Set_Item(std::int32_t index, T* record) {
    if (T* old = Get_Item(index)) OnDelete(old, index);
    items_.SetItemTyped(index, record);
    sorted_ = false;
    if (record != nullptr) OnAdd(record, index);
  }
  // Appends; the list takes the record over.
  std::int32_t Add(T* record) {
    const std::int32_t index = items_.Add(record);
    if (record != nullptr) OnAdd(record, index);
    sorted_ = false;
    return index;
  }
  void Insert(std::int32_t index, T* record) {
    items_.Insert(index, record);
    if (record != nullptr) OnAdd(record, index);
  }
  // Empties the slot without freeing its record; the caller takes the record over.
  void NilRecord(std::int32_t index) { items_.SetButDontDestroy(index, nullptr); }
  void SortOptional() {
    if (!sorted_) Sort();
  }
  bool Sorted() const { return sorted_; }

 protected:
  TuVList<T> items_;
  bool sorted_ = true;
};

}  // namespace vv
