/*
 * Checks how preferences survive in a browser page's storage, including storage that is damaged,
 * full or unreadable. MapStorage stands in for the page: it works on a map that the test shares,
 * so a test can plant items beforehand, look at the raw text afterwards, and open a second store
 * on the same map as a page reload would. Values travel through Encode and Decode, which put a
 * kind mark in front of the text. The later tests refuse chosen writes and check that the store
 * keeps the session's values in memory without destroying what is stored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/services/BrowserPrefStore.h"

namespace hw {
namespace {

using Items = std::map<std::string, std::string>;

// The page's storage as a map the test keeps; writes can be refused by name.
class MapStorage : public PageStorage {
 public:
  explicit MapStorage(std::shared_ptr<Items> items) : items_(std::move(items)) {}

  // Appends to names without clearing it, and fails only when unreadable is set. Get, Set and
  // Remove do not look at that flag.
  bool Names(const std::string& prefix, std::vector<std::string>& names,
             std::string* error) const override {
    if (unreadable) {
      *error = "SecurityError: access is denied";
      return false;
    }
    // Items without the prefix are passed over, so what other programs keep in the same storage is
    // not listed.
    for (const auto& [name, value] : *items_)
      if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    return true;
  }
  std::optional<std::string> Get(const std::string& name) const override {
    auto it = items_->find(name);
    if (it == items_->end()) return std::nullopt;
    return it->second;
  }
  bool Set(const std::string& name, const std::string& value, std::string* error) override {
    // Asked before the map is touched, so a refused write leaves the old item in place, as a
    // browser does when its quota is exceeded.
    if (refuse && refuse(name)) {
      *error = "QuotaExceededError: the quota has been exceeded";
      return false;
    }
    (*items_)[name] = value;
    return true;
  }
  bool Remove(const std::string& name, std::string* error) override {
    if (refuse && refuse(name)) {
      *error = "the storage is switched off";
      return false;
    }
    // Removing a name that is not there also counts as success.
    items_->erase(name);
    return true;
  }

  bool unreadable = false;
  // Given the full item name, prefix included. When empty, each write is accepted.
  std::function<bool(const std::string& name)> refuse;

 private:
  // Shared with the test, so the items outlive the store that owns this object.
  std::shared_ptr<Items> items_;
};

std::string Item(const std::string& key) {
  return BrowserPrefStore::kKeyPrefix + key;
}
// The name a damaged item is moved to. If it is taken, the store adds a suffix such as "#2".
std::string Aside(const std::string& key) {
  return BrowserPrefStore::kDamagedPrefix + key;
}

// What opening a store gave: the store, or null if it failed, and the message for the player or
// log. The storage pointer does not own; the object belongs to whoever received it in Open.
struct Opened {
  std::unique_ptr<BrowserPrefStore> store;
  MapStorage* storage = nullptr;
  std::string message;
};

Opened Open(const std::shared_ptr<Items>& items,
            std::function<bool(const std::string&)> refuse = nullptr) {
  auto storage = std::make_unique<MapStorage>(items);
  storage->refuse = std::move(refuse);
  Opened o;
  // Must come before the next line, which moves the pointer away.
  o.storage = storage.get();
  o.store = BrowserPrefStore::Open(std::move(storage), &o.message);
  return o;
}

TEST(BrowserPrefStore, KeepsIntsAndStringsAcrossReopen) {
  auto items = std::make_shared<Items>();
  // The length is given because of the NUL in the middle; without it the string would end after
  // "a". The four bytes are not valid UTF-8 either, so this value takes the hex form.
  const std::string binary("a\0b\xff", 4);
  {
    // Lives in its own block so that the store is closed before the same items are opened again.
    Opened o = Open(items);
    ASSERT_TRUE(o.store) << o.message;
    EXPECT_EQ(o.message, "");
    BrowserPrefStore& store = *o.store;
    EXPECT_TRUE(store.SetInt("RLN", 3));
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_TRUE(store.SetInt("PlayerMoney", -2147483647 - 1));
    EXPECT_TRUE(store.SetString("L3_TruckSpecs", R"({"trailersCount":2})"));
    EXPECT_TRUE(store.SetString("Empty", ""));
    EXPECT_TRUE(store.SetString("Bytes", binary));
    EXPECT_TRUE(store.SetString("Name", "Lastwagen \xc3\xbc \xf0\x9f\x9a\x9a"));
    EXPECT_TRUE(store.SetString("Kind", "text"));
    EXPECT_TRUE(store.SetInt("Kind", 7));  // the other kind replaces the first
    EXPECT_TRUE(store.SetInt("Gone", 1));
    EXPECT_TRUE(store.DeleteKey("Gone"));
    // False here means that there was nothing to delete. It is not an error, and LastError stays
    // empty.
    EXPECT_FALSE(store.DeleteKey("NeverThere"));
    EXPECT_EQ(store.LastError(), "");
  }
  (*items)["someone.else"] = "untouched";
  Opened o = Open(items);
  ASSERT_TRUE(o.store) << o.message;
  EXPECT_EQ(o.message, "");
  const BrowserPrefStore& store = *o.store;
  // Sorted, with the last kind of "Kind" listed once, and without the deleted key or the foreign
  // item.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"Bytes", "Empty", "Kind", "L3_TruckSpecs",
                                                    "Name", "PlayerMoney", "RLN"}));
  EXPECT_EQ(store.GetInt("RLN"), 3);
  EXPECT_EQ(store.GetInt("PlayerMoney"), -2147483647 - 1);
  EXPECT_EQ(store.GetString("L3_TruckSpecs"), R"({"trailersCount":2})");
  EXPECT_TRUE(store.HasKey("Empty"));
  EXPECT_EQ(store.GetString("Empty", "default"), "");
  EXPECT_EQ(store.GetString("Bytes"), binary);
  EXPECT_EQ(store.GetString("Name"), "Lastwagen \xc3\xbc \xf0\x9f\x9a\x9a");
  EXPECT_EQ(store.GetInt("Kind"), 7);
  EXPECT_EQ(store.GetString("Kind", "none"), "none");  // an int key answers the string default
  EXPECT_EQ(store.GetInt("L3_TruckSpecs", -1), -1);    // and a string key the int default
  EXPECT_FALSE(store.HasKey("Gone"));
  EXPECT_EQ(items->count(Item("Gone")), 0u);
  EXPECT_EQ(items->at("someone.else"), "untouched");
}

// Checks each pair in both directions. Text that is valid UTF-8 stays readable behind "s:";
// anything else is written as two hex digits per byte behind "x:", so "a", NUL, "b" becomes
// 610062. Only the first mark counts: the text "i:3" is stored as "s:i:3" and comes back as text,
// not as the number 3.
TEST(BrowserPrefStore, ItemsAreReadableTextWhereTheValueIs) {
  struct Case {
    BrowserPrefStore::Value value;
    std::string item;
  };
  const Case cases[] = {
      {{true, 42, {}}, "i:42"},
      {{true, -2147483647 - 1, {}}, "i:-2147483648"},
      {{false, 0, "{\"a\":1}"}, "s:{\"a\":1}"},
      {{false, 0, ""}, "s:"},
      {{false, 0, "i:3"}, "s:i:3"},
      {{false, 0, std::string("a\0b", 3)}, "x:610062"},  // NUL: not text
      {{false, 0, "\xff\x01"}, "x:ff01"},                // not UTF-8
      {{false, 0, "\xed\xa0\x80"}, "x:eda080"},          // a UTF-16 surrogate
      {{false, 0, "\xc0\xaf"}, "x:c0af"},                // an overlong '/'
      {{false, 0, "\xe2\x82"}, "x:e282"},                // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BrowserPrefStore::Encode(c.value), c.item);
    BrowserPrefStore::Value back;
    std::string why;
    ASSERT_TRUE(BrowserPrefStore::Decode(c.item, back, &why)) << c.item << ": " << why;
    EXPECT_EQ(back.isInt, c.value.isInt) << c.item;
    // Both members are compared whatever the kind, so decoding a text must leave the number at 0,
    // and decoding a number must leave the text empty.
    EXPECT_EQ(back.i, c.value.i) << c.item;
    EXPECT_EQ(back.s, c.value.s) << c.item;
  }
}

TEST(BrowserPrefStore, DecodeNamesWhatIsWrong) {
  struct Case {
    std::string item;
    // The start of the expected message; the store may add details after it.
    const char* why;
  };
  const Case cases[] = {
      {"", "no kind mark"},
      {"7", "no kind mark"},
      {"42", "no kind mark"},
      {"q:1", "unknown kind mark"},
      {"i:", "not an integer"},
      {"i:-", "not an integer"},
      {"i:12x", "not an integer"},
      {"i: 1", "not an integer"},
      {"i:+1", "not an integer"},
      {"i:1.5", "not an integer"},
      {"i:2147483648", "integer out of range"},
      {"i:-2147483649", "integer out of range"},
      {"i:99999999999999999999999", "integer out of range"},
      {"x:abc", "odd number of hex digits"},
      {"x:zz", "not hex digits"},
      {"s:\xff", "not UTF-8 text"},
  };
  for (const Case& c : cases) {
    BrowserPrefStore::Value v;
    std::string why;
    EXPECT_FALSE(BrowserPrefStore::Decode(c.item, v, &why)) << c.item;
    // Position 0, not merely found: the reason has to come first in the message.
    EXPECT_EQ(why.find(c.why), 0u) << c.item << " -> " << why;
  }
  BrowserPrefStore::Value v;
  std::string why;
  // The item is 2 bytes of mark, 500 digits and a two-byte letter, 504 in all. The message gives
  // that size but quotes only a part.
  EXPECT_FALSE(BrowserPrefStore::Decode("i:" + std::string(500, '7') + "\xc3\xbc", v, &why));
  EXPECT_LT(why.size(), 120u) << "a long item is quoted in part";
  EXPECT_NE(why.find("(504 bytes)"), std::string::npos) << why;
}

// Damaged items are copied aside byte for byte under a free name, the key starts afresh, and
// every other item (ours and anyone else's) is kept as it was.
TEST(BrowserPrefStore, DamagedItemIsMovedAsideAndTheRestKept) {
  auto items = std::make_shared<Items>(Items{
      {Item("RLN"), "i:4"},
      {Item("PlayerMoney"), "i:12x"},
      {Item("L1_TruckSpecs"), "{\"trailersCount\":2}"},  // written by hand, without a mark
      {Item("Sound"), "s:on"},
      {Aside("PlayerMoney"), "an older damaged copy"},
      {"other.app", "i:broken"},
  });
  Opened o = Open(items);
  ASSERT_TRUE(o.store) << o.message;
  BrowserPrefStore& store = *o.store;
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"RLN", "Sound"}));
  EXPECT_EQ(store.GetInt("RLN"), 4);
  EXPECT_EQ(store.GetString("Sound"), "on");
  EXPECT_FALSE(store.HasKey("PlayerMoney"));
  EXPECT_EQ(store.GetInt("PlayerMoney", 250), 250);

  EXPECT_EQ(items->at(Aside("PlayerMoney")), "an older damaged copy");
  // The plain name already holds an older copy, which must survive, so this one goes under "#2".
  EXPECT_EQ(items->at(Aside("PlayerMoney") + "#2"), "i:12x");
  EXPECT_EQ(items->at(Aside("L1_TruckSpecs")), "{\"trailersCount\":2}");
  EXPECT_EQ(items->count(Item("PlayerMoney")), 0u);
  EXPECT_EQ(items->count(Item("L1_TruckSpecs")), 0u);
  EXPECT_EQ(items->at("other.app"), "i:broken");

  // one line per damaged item: which item, what is wrong, where it went
  const std::string& m = o.message;
  // Two damaged items give two lines, with a single line break between them and none at the end.
  EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 1) << m;
  for (const std::string& part :
       {"the item \"" + Item("PlayerMoney") + "\" is damaged (not an integer: \"i:12x\")",
        "moved to \"" + Aside("PlayerMoney") + "#2\"",
        "the item \"" + Item("L1_TruckSpecs") + "\" is damaged (no kind mark",
        "moved to \"" + Aside("L1_TruckSpecs") + "\""})
    EXPECT_NE(m.find(part), std::string::npos) << part << "\nin:\n" << m;

  // Moving the damaged item away frees the key, so it can be written as usual.
  EXPECT_TRUE(store.SetInt("PlayerMoney", 300));
  EXPECT_EQ(items->at(Item("PlayerMoney")), "i:300");
  Opened again = Open(items);
  // The copies set aside lie under another prefix, so the next start does not read them as keys or
  // report them again.
  EXPECT_EQ(again.message, "");
  EXPECT_EQ(again.store->GetInt("PlayerMoney"), 300);
}

TEST(BrowserPrefStore, DamagedItemThatCannotBeMovedIsNeverOverwritten) {
  auto items = std::make_shared<Items>(Items{{Item("RLN"), "i:oops"}, {Item("Cash"), "i:5"}});
  // Refuses just the names that begin with the damaged prefix, so the copy fails while ordinary
  // items can still be written.
  Opened o = Open(items, [](const std::string& name) {
    return name.rfind(BrowserPrefStore::kDamagedPrefix, 0) == 0;
  });
  ASSERT_TRUE(o.store) << o.message;
  BrowserPrefStore& store = *o.store;
  EXPECT_NE(o.message.find("could not be moved aside (QuotaExceededError"), std::string::npos)
      << o.message;
  // With no copy made, the original is the last trace of the value. The store therefore holds the
  // key: setting and deleting it both fail, and the item stays as it was.
  EXPECT_EQ(store.HeldKeys(), (std::vector<std::string>{"RLN"}));
  EXPECT_FALSE(store.HasKey("RLN"));
  EXPECT_FALSE(store.SetInt("RLN", 2));
  EXPECT_FALSE(store.SetString("RLN", "2"));
  EXPECT_FALSE(store.DeleteKey("RLN"));
  EXPECT_NE(store.LastError().find("\"RLN\""), std::string::npos) << store.LastError();
  EXPECT_EQ(items->at(Item("RLN")), "i:oops");
  EXPECT_TRUE(store.SetInt("Cash", 6));  // the other keys carry on
  EXPECT_EQ(items->at(Item("Cash")), "i:6");
}

// A full storage (the quota) refuses writes: the values read back as written for the session,
// never as the old stored ones; the refusal is logged once, and the writes land, in their last
// form, once the storage takes them again.
TEST(BrowserPrefStore, ARefusedWriteKeepsTheNewValueAndLandsOnceTheStorageTakesIt) {
  auto items = std::make_shared<Items>();
  // Declared before the store, like lines below, because the refuse function and the log callback
  // keep references to them for as long as the store lives.
  bool full = false;
  auto storage = std::make_unique<MapStorage>(items);
  storage->refuse = [&full](const std::string&) { return full; };
  std::vector<std::string> lines;
  std::string message;
  auto store = BrowserPrefStore::Open(std::move(storage), &message,
                                      [&lines](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(store) << message;
  ASSERT_TRUE(store->SetInt("Cash", 1));
  ASSERT_TRUE(store->SetString("Name", "a"));
  ASSERT_TRUE(store->SetInt("Gone", 7));
  full = true;
  // False means not stored, not ignored: the reads below return the new value.
  EXPECT_FALSE(store->SetInt("Cash", 2));
  EXPECT_EQ(store->LastError(),
            "cannot store \"Cash\": QuotaExceededError: the quota has been exceeded");
  EXPECT_FALSE(store->SetInt("Cash", 3));
  EXPECT_FALSE(store->SetString("Name", "b"));
  EXPECT_FALSE(store->DeleteKey("Gone"));
  EXPECT_EQ(store->GetInt("Cash"), 3);
  EXPECT_EQ(store->GetString("Name"), "b");
  // A refused delete hides the key at once, although its item is still in the storage.
  EXPECT_FALSE(store->HasKey("Gone"));
  // Counts keys, not calls: Cash was refused twice but waits once, beside Name and the deletion of
  // Gone.
  EXPECT_EQ(store->Unsaved(), 3u);
  EXPECT_EQ(items->at(Item("Cash")), "i:1") << "the storage keeps what it had";
  // Four refused calls, one line: the log marks the change from working to refusing.
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("refused \"Cash\""), std::string::npos) << lines[0];

  store->EndFrame();  // still full
  // Lets time pass so that another retry can fall due while the storage is still full. It must
  // neither lose a waiting write nor log the refusal again.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  store->EndFrame();
  EXPECT_EQ(store->Unsaved(), 3u);
  full = false;
  // A longer pause, so that the next EndFrame is due to retry after the earlier failures; that one
  // call must land all three changes.
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  store->EndFrame();
  EXPECT_EQ(store->Unsaved(), 0u);
  // Only the last value arrives; the 2 written in between never reaches the storage.
  EXPECT_EQ(items->at(Item("Cash")), "i:3");
  EXPECT_EQ(items->at(Item("Name")), "s:b");
  EXPECT_EQ(items->count(Item("Gone")), 0u);
  ASSERT_EQ(lines.size(), 2u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[1].find("takes writes again"), std::string::npos) << lines[1];
  EXPECT_EQ(store->LastError(), "");
}

// An item of the other kind than the game asks for (edited by hand in the page's storage) is
// named once and left as it is: the game's writes to that key stay in memory.
TEST(BrowserPrefStore, AnItemOfTheWrongKindIsNamedAndNeverOverwritten) {
  auto items = std::make_shared<Items>(Items{{Item("RLN"), "s:12abc"}, {Item("Cash"), "i:5"}});
  auto storage = std::make_unique<MapStorage>(items);
  std::vector<std::string> lines;
  std::string message;
  auto store = BrowserPrefStore::Open(std::move(storage), &message,
                                      [&lines](const std::string& l) { lines.push_back(l); });
  ASSERT_TRUE(store) << message;
  EXPECT_EQ(store->GetInt("RLN", 1), 1);
  // Asked twice on purpose: the same key must not be logged a second time.
  EXPECT_EQ(store->GetInt("RLN", 1), 1);
  ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
  EXPECT_NE(lines[0].find("RLN"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("a text where an integer is expected"), std::string::npos) << lines[0];
  // Unlike an item too damaged to decode, this key accepts the value for the session, but false
  // tells the caller that it is not saved.
  EXPECT_FALSE(store->SetInt("RLN", 2));
  EXPECT_EQ(store->GetInt("RLN", 1), 2) << "the session plays on with its own value";
  EXPECT_EQ(items->at(Item("RLN")), "s:12abc");
  EXPECT_EQ(store->HeldKeys(), (std::vector<std::string>{"RLN"}));
  // The opposite case, a number read as text. Asking with the wrong kind is what holds the key:
  // Cash was not in the list before this call.
  EXPECT_EQ(store->GetString("Cash", "none"), "none");
  EXPECT_EQ(store->HeldKeys(), (std::vector<std::string>{"Cash", "RLN"}));
}

TEST(BrowserPrefStore, RefusesKeysThatAreNotText) {
  auto items = std::make_shared<Items>();
  Opened o = Open(items);
  // The two ways a key can fail: a NUL inside it, which needs the explicit length of 3, and a byte
  // that is not UTF-8.
  for (const std::string& key : {std::string("a\0b", 3), std::string("\xff")}) {
    EXPECT_FALSE(o.store->SetInt(key, 1));
    EXPECT_NE(o.store->LastError().find("not UTF-8 text"), std::string::npos);
  }
  // The refusal comes before the storage is reached, so not even a partial item is left behind.
  EXPECT_TRUE(items->empty());
}

TEST(BrowserPrefStore, UnreadableStorageGivesNoStoreAndSaysWhy) {
  auto storage = std::make_unique<MapStorage>(std::make_shared<Items>());
  // Has to be set before the storage is moved into Open, which lists the names at once.
  storage->unreadable = true;
  std::string message;
  // No store at all instead of an empty one: an empty store would look like a player without
  // progress. The storage's own error is quoted inside the message.
  EXPECT_EQ(BrowserPrefStore::Open(std::move(storage), &message), nullptr);
  EXPECT_EQ(message, "cannot read the page's storage (SecurityError: access is denied)");
}

}  // namespace
}  // namespace hw
