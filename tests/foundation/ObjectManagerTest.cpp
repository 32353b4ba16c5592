// The in-memory object store: ids from 1 that are never reused, updates of
// unstored items, the dirty flag, and enumeration in id order over the live table.
#include "foundation/DataOutputStream1.h"
#include "foundation/LanguageItem.h"
#include "foundation/ObjectManager.h"
#include "foundation/ObjectManagerEnumerator.h"

#include <gtest/gtest.h>

namespace {

// Counts how many times the store hands this item to `saveObject`, so a test can tell a store that
// saved from one that did not. The stream argument is ignored.
class CountingItem : public StorableObject {
public:
    void saveObject(DataOutputStream1&) override { ++saves; }
    int saves { 0 };
};

// Drains the walk and records each element's id in order. A null element is recorded as 0 rather
// than skipped, which is how a slot whose item was deleted after the walk reached it shows up.
QList<int32_t> enumeratedIds(ObjectManagerEnumerator walk)
{
    QList<int32_t> ids;
    while (walk.hasMoreElements()) {
        const std::shared_ptr<StorableObject> item = walk.nextElement();
        ids.append(item ? item->id_() : 0);
    }
    return ids;
}

// Three adds get ids 1, 2 and 3, and `nextId` moves on to 4. Deleting id 2 leaves a gap that both
// `getItem` and the enumeration skip. The next add takes 4, not the freed 2.
TEST(ObjectManagerTest, HandsOutIdsFromOneAndNeverReusesThem)
{
    ObjectManager store(QStringLiteral("mapGroup"), nullptr, false);
    std::shared_ptr<CountingItem> items[3] = { std::make_shared<CountingItem>(), std::make_shared<CountingItem>(),
                                               std::make_shared<CountingItem>() };
    for (auto& item : items)
        store.add(item);
    EXPECT_EQ(items[0]->id_(), 1);
    EXPECT_EQ(items[2]->id_(), 3);
    EXPECT_EQ(store.nextId(), 4);

    store.delete_(2);
    EXPECT_EQ(store.getItem(2), nullptr);
    EXPECT_EQ(enumeratedIds(store.getEnumeration()), (QList<int32_t> { 1, 3 }));

    auto fourth = std::make_shared<CountingItem>();
    store.add(fourth);
    EXPECT_EQ(fourth->id_(), 4);
    EXPECT_EQ(store.getItem(4), fourth);
    QList<int32_t> listed;
    // `getItems` is expected in id order over the live items only: 1, 3, 4.
    for (const auto& item : store.getItems())
        listed.append(item->id_());
    EXPECT_EQ(listed, (QList<int32_t> { 1, 3, 4 }));
}

// Calling `update` on an item with no id stores it and gives it id 1. A second `update` of the
// same object, after a change, keeps id 1 and does not store it twice, so the table holds one item
// and the next id is 2.
TEST(ObjectManagerTest, UpdatingAnUnstoredItemStoresItOnce)
{
    ObjectManager store(QStringLiteral("Language"), std::make_shared<LanguageItem>(-1, 0), true);
    auto item = std::make_shared<LanguageItem>(-1, 0);
    store.update(item);
    EXPECT_EQ(item->id_(), 1);
    item->setLanguageIndex(1);
    store.update(item);
    EXPECT_EQ(item->id_(), 1);
    EXPECT_EQ(store.items().size(), 1);
    EXPECT_EQ(store.nextId(), 2);
}

// The named store is expected to be clean right after `add` and to have passed its item to
// `saveObject` once. The unnamed store stays dirty and never calls `saveObject`. Deleting an id
// that is not stored (99) leaves the named store clean.
TEST(ObjectManagerTest, ANamedStoreIsCleanAfterEveryChangeAnUnnamedOneStaysDirty)
{
    ObjectManager named(QStringLiteral("Language"), nullptr, true);
    ObjectManager unnamed(QStringLiteral(""), nullptr, false);
    auto a = std::make_shared<CountingItem>();
    auto b = std::make_shared<CountingItem>();
    named.add(a);
    unnamed.add(b);
    EXPECT_FALSE(named.isDirty());
    EXPECT_TRUE(unnamed.isDirty());
    // Saving hands every item to its own writer hook; the unnamed store never saves.
    EXPECT_EQ(a->saves, 1);
    EXPECT_EQ(b->saves, 0);
    named.delete_(99);
    EXPECT_FALSE(named.isDirty());
}

// The walk's bound is fixed when it is made, with two items stored, so item 3, added afterwards,
// is never reached. Deleting the item the walk already stands on yields a null element, seen as 0,
// followed by 2.
TEST(ObjectManagerTest, AnEnumeratorSeesTheLiveTableUpToItsBound)
{
    ObjectManager store(QStringLiteral("mapGroup"), nullptr, false);
    EXPECT_TRUE(store.getItems().isEmpty());
    EXPECT_FALSE(store.getEnumeration().hasMoreElements());

    store.add(std::make_shared<CountingItem>());
    store.add(std::make_shared<CountingItem>());
    ObjectManagerEnumerator walk = store.getEnumeration();
    store.add(std::make_shared<CountingItem>()); // id 3, past the bound
    EXPECT_EQ(walk.currentId(), 1);
    store.delete_(1); // the walk stands on id 1 already: delivered as nothing
    EXPECT_EQ(enumeratedIds(walk), (QList<int32_t> { 0, 2 }));
}

// `clearAll` empties the table and resets the next id to 1. This is the only case in these tests
// where ids start again.
TEST(ObjectManagerTest, ClearingStartsTheIdsAgain)
{
    ObjectManager store(QStringLiteral("mapGroup"), nullptr, false);
    store.add(std::make_shared<CountingItem>());
    store.clearAll();
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_EQ(store.nextId(), 1);
}

} // namespace
