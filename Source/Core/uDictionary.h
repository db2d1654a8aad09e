// The engine's chained hash dictionary.
//
// Entries live in an array as long as the bucket array and are used in slot order; removed
// slots go on a free list and are reused last-removed-first. Enumeration walks the slots in
// order, so without removals it is insertion order.
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "Source/Core/Comparer.h"

namespace vv {

class TuBaseDictionary {
 public:
  virtual ~TuBaseDictionary() = default;

  std::int32_t Count() const { return count_; }
  // Live entries plus free entries: the bound of every enumeration.
  std::int32_t FullCount() const { return count_ + freeCount_; }
  std::int32_t BucketCount() const { return static_cast<std::int32_t>(buckets_.size()); }

  // n * 1.5 + 1 rounded half to even, at least 17.
  static std::int32_t CalcPrime(std::int32_t n);
  [[noreturn]] static void ThrowRepeatedKey();
  [[noreturn]] static void ThrowKeyNotFound();

 protected:
  void ResizeBuckets(std::int32_t n) { buckets_.assign(static_cast<std::size_t>(CalcPrime(n)), -1); }

  std::int32_t count_ = 0;
  std::vector<std::int32_t> buckets_;
  std::int32_t freeList_ = -1;
  std::int32_t freeCount_ = 0;
};

template <class K, class V>
struct TPair {
  K Key;
  V Value;
};

template <class K, class V>
class TuDictionary : public TuBaseDictionary {
  struct TEntry {
    std::int32_t HashCode = -1;  // 31 bits; -1 for a removed slot
    std::int32_t Next = -1;      // next in the bucket chain, or in the free list
    K Key{};
    V Value{};
  };

 public:
  TuDictionary() : TuDictionary(0, nullptr) {}
  explicit TuDictionary(const IEqualityComparer<K>* comparer) : TuDictionary(0, comparer) {}
  TuDictionary(std::int32_t capacity, const IEqualityComparer<K>* comparer)
      : comparer_(comparer ? comparer : TEqualityComparer<K>::Default()) {
    SetCapacity(capacity);
  }
  TuDictionary(const TuDictionary&) = delete;
  TuDictionary& operator=(const TuDictionary&) = delete;

  // Raises "Duplicated key in uDictionary" when the key is present.
  void Add(const K& key, const V& value) { AddOrSetValue(key, value, true); }
  // Adds, or replaces the value and the stored key spelling of a present key.
  void SetItem(const K& key, const V& value) { AddOrSetValue(key, value, false); }
  void AddOrSetValue(const K& key, const V& value) { AddOrSetValue(key, value, false); }
  // Raises "Key not found in uDictionary" when absent.
  const V& GetItem(const K& key) const {
    const std::int32_t i = GetEntryIndex(key);
    if (i < 0) ThrowKeyNotFound();
    return entries_[static_cast<std::size_t>(i)].Value;
  }
  const V& operator[](const K& key) const { return GetItem(key); }
  bool TryGetValue(const K& key, V& value) const {
    const std::int32_t i = GetEntryIndex(key);
    value = i < 0 ? V{} : entries_[static_cast<std::size_t>(i)].Value;
    return i >= 0;
  }
  bool ContainsKey(const K& key) const { return GetEntryIndex(key) >= 0; }
  // Looks a key up by its hash code and a test of the stored keys, without building a key:
  // match must accept exactly the keys the comparer finds equal to the key meant.
  template <class Match>
  bool TryFind(std::int32_t hashCode, const Match& match, V& value) const {
    const std::int32_t hash = hashCode & 0x7FFFFFFF;
    for (std::int32_t i = buckets_[static_cast<std::size_t>(hash % BucketCount())]; i >= 0;) {
      const TEntry& e = entries_[static_cast<std::size_t>(i)];
      if (e.HashCode == hash && match(e.Key)) {
        value = e.Value;
        return true;
      }
      i = e.Next;
    }
    return false;
  }

  // Unlinks the entry and puts its slot on the free list; nothing when absent.
  void Remove(const K& key) {
    std::int32_t hash, bucket, previous;
    const std::int32_t i = GetEntryIndex0(key, hash, bucket, previous);
    if (i < 0) return;
    TEntry& e = entries_[static_cast<std::size_t>(i)];
    if (previous < 0) buckets_[static_cast<std::size_t>(bucket)] = e.Next;
    else entries_[static_cast<std::size_t>(previous)].Next = e.Next;
    e.HashCode = -1;
    e.Next = freeList_;
    e.Key = K{};
    V old = std::move(e.Value);
    e.Value = V{};
    freeList_ = i;
    ++freeCount_;
    --count_;
    if (OwnsObjects()) FreeValue(old);
  }

  // Frees live values when owning, then empties the dictionary (17 buckets again).
  void Clear() {
    if (OwnsObjects()) {
      for (TEntry& e : entries_) {
        if (e.HashCode == -1) continue;
        V old = std::move(e.Value);
        e.Value = V{};
        FreeValue(old);
      }
    }
    std::vector<TEntry>().swap(entries_);
    count_ = 0;
    freeList_ = -1;
    freeCount_ = 0;
    SetCapacity(0);
  }

  // Buckets for n entries (never fewer than the slots in use); live entries are relinked.
  void SetCapacity(std::int32_t n) {
    if (n < FullCount()) n = FullCount();
    ResizeBuckets(n);
    entries_.resize(buckets_.size());
    const std::int32_t used = FullCount();
    for (std::int32_t i = 0; i < used; ++i) {
      TEntry& e = entries_[static_cast<std::size_t>(i)];
      if (e.HashCode == -1) continue;
      std::int32_t& head = buckets_[static_cast<std::size_t>(e.HashCode % BucketCount())];
      e.Next = head;
      head = i;
    }
  }

  const IEqualityComparer<K>* Comparer() const { return comparer_; }

  // Owning dictionaries free their values on replace, remove and clear.
  virtual bool OwnsObjects() const { return false; }
  virtual void FreeValue(V& /*value*/) {}

  // Enumeration over live slots in slot order.
  template <class Proj>
  class TEnumerator {
   public:
    TEnumerator(const TuDictionary* dict, std::int32_t index) : dict_(dict), index_(index) { Skip(); }
    decltype(auto) operator*() const { return Proj::Get(dict_->entries_[static_cast<std::size_t>(index_)]); }
    TEnumerator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    bool operator!=(const TEnumerator& o) const { return index_ != o.index_; }
    bool operator==(const TEnumerator& o) const { return index_ == o.index_; }
    // Enumerator protocol: the slot index starts at -1.
    bool MoveNext() {
      ++index_;
      Skip();
      return index_ < dict_->FullCount();
    }
    decltype(auto) Current() const { return **this; }

   private:
    void Skip() {
      if (index_ < 0) return;
      while (index_ < dict_->FullCount() && dict_->entries_[static_cast<std::size_t>(index_)].HashCode == -1)
        ++index_;
      if (index_ > dict_->FullCount()) index_ = dict_->FullCount();
    }
    const TuDictionary* dict_;
    std::int32_t index_;
  };

  struct KeyProj {
    static const K& Get(const TEntry& e) { return e.Key; }
  };
  struct ValueProj {
    static const V& Get(const TEntry& e) { return e.Value; }
  };
  struct PairProj {
    static TPair<K, V> Get(const TEntry& e) { return TPair<K, V>{e.Key, e.Value}; }
  };

  using TuDictKeyEnumerator = TEnumerator<KeyProj>;
  using TuDictValueEnumerator = TEnumerator<ValueProj>;
  using TuKVEnumerator = TEnumerator<PairProj>;

  template <class Proj, class Item>
  class TEnumerable {
   public:
    explicit TEnumerable(const TuDictionary* dict) : dict_(dict) {}
    TEnumerator<Proj> begin() const { return TEnumerator<Proj>(dict_, 0); }
    TEnumerator<Proj> end() const { return TEnumerator<Proj>(dict_, dict_->FullCount()); }
    TEnumerator<Proj> GetEnumerator() const { return TEnumerator<Proj>(dict_, -1); }
    std::vector<Item> ToArray() const {
      std::vector<Item> result;
      result.reserve(static_cast<std::size_t>(dict_->Count()));
      for (auto it = begin(); it != end(); ++it) result.push_back(*it);
      return result;
    }

   private:
    const TuDictionary* dict_;
  };

  using TuDictKeyEnumerable = TEnumerable<KeyProj, K>;
  using TuDictValueEnumerable = TEnumerable<ValueProj, V>;

  TuDictKeyEnumerable Keys() const { return TuDictKeyEnumerable(this); }
  TuDictValueEnumerable Values() const { return TuDictValueEnumerable(this); }
  TuKVEnumerator GetEnumerator() const { return TuKVEnumerator(this, -1); }
  TuKVEnumerator begin() const { return TuKVEnumerator(this, 0); }
  TuKVEnumerator end() const { return TuKVEnumerator(this, FullCount()); }

 protected:
  std::int32_t HashOf(const K& key) const { return comparer_->GetHashCode(key) & 0x7FFFFFFF; }

  std::int32_t GetEntryIndex(const K& key) const {
    std::int32_t hash, bucket, previous;
    return GetEntryIndex0(key, hash, bucket, previous);
  }

  std::int32_t GetEntryIndex0(const K& key, std::int32_t& hash, std::int32_t& bucket,
                              std::int32_t& previous) const {
    hash = HashOf(key);
    bucket = hash % BucketCount();
    previous = -1;
    for (std::int32_t i = buckets_[static_cast<std::size_t>(bucket)]; i >= 0;) {
      const TEntry& e = entries_[static_cast<std::size_t>(i)];
      if (e.HashCode == hash && comparer_->Equals(e.Key, key)) return i;
      previous = i;
      i = e.Next;
    }
    return -1;
  }

  void AddOrSetValue(const K& key, const V& value, bool raiseOnExisting) {
    std::int32_t hash, bucket, previous;
    const std::int32_t found = GetEntryIndex0(key, hash, bucket, previous);
    if (found >= 0) {
      if (raiseOnExisting) ThrowRepeatedKey();
      TEntry& e = entries_[static_cast<std::size_t>(found)];
      if (OwnsObjects() && !SameValue(e.Value, value)) {
        V old = std::move(e.Value);
        e.Value = value;
        e.Key = key;
        FreeValue(old);
        return;
      }
      e.Key = key;
      e.Value = value;
      return;
    }
    std::int32_t index;
    if (freeCount_ > 0) {
      index = freeList_;
      freeList_ = entries_[static_cast<std::size_t>(index)].Next;
      --freeCount_;
    } else {
      if (count_ == static_cast<std::int32_t>(entries_.size())) {
        SetCapacity(BucketCount());  // Grow
        bucket = hash % BucketCount();
      }
      index = count_;
    }
    ++count_;
    TEntry& e = entries_[static_cast<std::size_t>(index)];
    e.HashCode = hash;
    e.Key = key;
    e.Value = value;
    e.Next = buckets_[static_cast<std::size_t>(bucket)];
    buckets_[static_cast<std::size_t>(bucket)] = index;
  }

 private:
  static bool SameValue(const V& a, const V& b) {
    if constexpr (std::is_pointer_v<V>) return a == b;
    else return false;
  }

  std::vector<TEntry> entries_;
  const IEqualityComparer<K>* comparer_;
};

template <class K, class V>
using TFDictionary = TuDictionary<K, V>;

// A dictionary that owns its object values and frees them on replace, remove, clear and destroy.
template <class K, class V>
class TFVDictionary : public TFDictionary<K, V> {
  static_assert(std::is_pointer_v<V>, "values are owned objects");

 public:
  using TFDictionary<K, V>::TFDictionary;
  ~TFVDictionary() override { this->Clear(); }
  bool OwnsObjects() const override { return !doNotOwn_; }
  void FreeValue(V& value) override {
    V v = value;
    value = nullptr;
    delete v;
  }

 private:
  bool doNotOwn_ = false;
};

// A set kept as a dictionary from key to Boolean.
template <class T>
class HashSet {
 public:
  HashSet() : dict_(std::make_unique<TuDictionary<T, bool>>()) {}
  explicit HashSet(const IEqualityComparer<T>* comparer)
      : dict_(std::make_unique<TuDictionary<T, bool>>(comparer)) {}

  // Adding a present key changes nothing.
  void Add(const T& key) { dict_->SetItem(key, true); }
  bool Contains(const T& key) const { return dict_->ContainsKey(key); }
  void Remove(const T& key) { dict_->Remove(key); }
  void Clear() { dict_->Clear(); }
  std::int32_t Count() const { return dict_->Count(); }
  auto begin() const { return dict_->Keys().begin(); }
  auto end() const { return dict_->Keys().end(); }

 private:
  std::unique_ptr<TuDictionary<T, bool>> dict_;
};

}  // namespace vv
