/*
 * Exercises the XML item tree, in which children of one name form a chain that GetItem enters at
 * its first item and GetNextSibling follows to a null end. The tests build small trees in memory,
 * change them by adding, removing, adopting or sorting, and then compare the links that result.
 * Two fixture helpers flatten a chain into a vector, so that one comparison covers both order and
 * completeness. For the sorts, a third helper stores the key enciphered and a clear id beside it,
 * which lets the expected order be read without deciphering.
 */
#include "core/xmlitem.h"

#include "core/stringcipher.h"
#include "support/fixtures.h"

#include <climits>
#include <vector>

namespace {

class XmlTree : public testsupport::ProgramFolderTest {
protected:
    // The values of `key` along the chain of `name` under `parent`.
    static std::vector<std::string> chain(const XmlItem& parent, const char* name, const char* key)
    {
        std::vector<std::string> out;
        // Ends only at a null sibling, so a chain linked into a ring would hang here rather than
        // fail.
        for (const XmlItem* i = parent.GetItem(name); i; i = i->GetNextSibling())
            out.push_back(i->GetItemValue(key));
        return out;
    }
    static std::vector<std::string> values(const XmlItem& parent, const char* name)
    {
        std::vector<std::string> out;
        for (const XmlItem* i = parent.GetItem(name); i; i = i->GetNextSibling())
            out.push_back(i->GetValue());
        return out;
    }
    // Adds a TASK whose key child holds the enciphered text and whose "id" the clear one.
    XmlItem* addRecord(XmlItem& parent, const char* key, const std::string& clear, const std::string& id)
    {
        XmlItem* t = parent.AddItem("TASK");
        // The sorts are given the enciphered text, while the id stays clear so that chain() can
        // tell records with equal keys apart.
        t->AddItem(key, cipher.Encrypt(clear));
        t->AddItem("id", id);
        return t;
    }
    CStringCipher cipher;
};

} // namespace

TEST_F(XmlTree, LookupByExactNameAndSubName)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem* task = root.AddItem("TASK", "v");
    task->AddItem("Nachname", "Huber");

    // An empty sub-name sets no condition, so this finds the same item as the call without one.
    EXPECT_EQ(root.GetItem("TASK", ""), task);
    EXPECT_EQ(root.GetItem("TASK"), task);
    EXPECT_EQ(root.GetItem("task"), nullptr);
    EXPECT_EQ(root.GetItemConst("TASK", "Nachname")->GetValue(), "Huber");
    EXPECT_EQ(root.GetItem("TASK", "Vorname"), nullptr);
    // A missing name gives null even when a sub-name is asked for, while GetItemValue turns a miss
    // into an empty string.
    EXPECT_EQ(root.GetItem("MISSING", "Nachname"), nullptr);
    EXPECT_EQ(root.GetItemValue("TASK", "Nachname"), "Huber");
    EXPECT_EQ(root.GetItemValue("TASK", "nachname"), "");
    EXPECT_EQ(task->GetParent(), &root);
}

TEST_F(XmlTree, GetItemIntReadsTheLeadingNumber)
{
    // Leading white space and one sign are accepted and reading stops at the first character that
    // is no digit, so "3.9" gives 3. Text without a number gives 0, and numbers too large for an
    // int stop at its limits.
    const std::vector<std::pair<std::string, int>> cases = {
        {"42", 42},     {"  -12x", -12}, {"+7", 7},       {"", 0},
        {"abc", 0},     {"3.9", 3},      {"\t\n 5", 5},   {"99999999999999", INT_MAX},
        {"-99999999999999", INT_MIN},
    };
    XmlItem root(nullptr, "ROOT", "");
    for (const auto& [text, expected] : cases) {
        // Without this the new N would join the end of the chain and GetItemInt would keep reading
        // the first one, 42.
        root.DeleteChildren();
        root.AddItem("N", text);
        EXPECT_EQ(root.GetItemInt("N"), expected) << text;
    }
    EXPECT_EQ(root.GetItemInt("MISSING"), 0);
}

TEST_F(XmlTree, SameNamedChildrenChainInOrderAdded)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem* a1 = root.AddItem("A", "1");
    XmlItem* b = root.AddItem("B", "2");
    XmlItem* a3 = root.AddItem("A", 3);

    EXPECT_EQ(root.GetItem("A"), a1);
    EXPECT_EQ(a1->GetNextSibling(), a3);
    EXPECT_EQ(a3->GetNextSibling(), nullptr);
    EXPECT_EQ(root.GetItem("B"), b);
    EXPECT_EQ(a3->GetValue(), "3");
    // Counts names, not items: three items were added, but the two called A share one entry.
    EXPECT_EQ(root.GetChildCount(), 2);

    // The walk yields the first item of each name once.
    std::vector<const XmlItem*> walked;
    // GetNextChild moves pos on itself, which is why the loop has no step; pos turns false after
    // the last name.
    for (auto pos = root.GetFirstChildPosition(); pos;)
        walked.push_back(root.GetNextChild(pos));
    EXPECT_EQ(walked, (std::vector<const XmlItem*>{a1, b}));
}

TEST_F(XmlTree, NamesAreTrimmedAndEmptyNamesRefused)
{
    XmlItem root(nullptr, " \tROOT\r\n", "");
    EXPECT_EQ(root.GetName(), "ROOT");
    // Only the ends of the name are trimmed. The blank inside it stays, and the value keeps all
    // its blanks.
    XmlItem* item = root.AddItem("  Geb Datum  ", "  value kept  ");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetName(), "Geb Datum");
    EXPECT_EQ(item->GetValue(), "  value kept  ");

    EXPECT_EQ(root.AddItem("", "x"), nullptr);
    EXPECT_EQ(root.AddItem("   ", "x"), nullptr);
    // The refused names left nothing behind, so only the first item counts.
    EXPECT_EQ(root.GetChildCount(), 1);
}

TEST_F(XmlTree, RemovingAndDeletingKeepChainsWhole)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem* a1 = root.AddItem("A", "1");
    XmlItem* a2 = root.AddItem("A", "2");
    XmlItem* a3 = root.AddItem("A", "3");
    XmlItem* b = root.AddItem("B", "b");

    // Deleting the head must make the second item the new head; a1 is not to be used after this.
    EXPECT_TRUE(root.DeleteItem(a1));
    EXPECT_EQ(root.GetItem("A"), a2);

    // Taking the last one out and adding again must append behind the new last.
    EXPECT_TRUE(root.RemoveItem(a3));
    // A removed item is cut off on both sides and still exists; it now belongs to the caller,
    // hence the delete below.
    EXPECT_EQ(a3->GetParent(), nullptr);
    EXPECT_EQ(a3->GetNextSibling(), nullptr);
    root.AddItem("A", "4");
    EXPECT_EQ(values(root, "A"), (std::vector<std::string>{"2", "4"}));
    delete a3;

    EXPECT_TRUE(root.DeleteItem(b));
    // With its last item gone, the name itself disappears from the parent, leaving only A in the
    // count.
    EXPECT_EQ(root.GetItem("B"), nullptr);
    EXPECT_EQ(root.GetChildCount(), 1);
    EXPECT_FALSE(root.RemoveItem(nullptr));
}

TEST_F(XmlTree, RemovingAnItemOfTheSameNameFromElsewhereChangesNothing)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem other(nullptr, "OTHER", "");
    XmlItem* mine = root.AddItem("A", "1");
    root.AddItem("A", "2");
    XmlItem* stranger = other.AddItem("A", "x");

    // The name A matches a chain in root, but the item is not in it, so sharing a name is not
    // enough to be removed.
    EXPECT_FALSE(root.RemoveItem(stranger));
    EXPECT_FALSE(root.DeleteItem(stranger));
    EXPECT_EQ(stranger->GetParent(), &other);
    EXPECT_EQ(root.GetItem("A"), mine);
    EXPECT_EQ(mine->GetNextSibling()->GetValue(), "2");
    EXPECT_FALSE(root.RemoveItem(root.GetItem("MISSING")));
}

TEST_F(XmlTree, AdoptItemMovesWithoutLoops)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem other(nullptr, "OTHER", "");
    XmlItem* moved = other.AddItem("A", "from other");
    moved->AddItem("child", "c");
    XmlItem* a1 = root.AddItem("A", "1");
    XmlItem* a2 = root.AddItem("A", "2");

    // The item leaves its old parent, is appended behind a2 and takes its own children along.
    EXPECT_EQ(root.AdoptItem(moved), moved);
    EXPECT_EQ(other.GetItem("A"), nullptr);
    EXPECT_EQ(moved->GetParent(), &root);
    EXPECT_EQ(a2->GetNextSibling(), moved);
    EXPECT_EQ(moved->GetItemValue("child"), "c");

    // Adopting a child of its own moves it to the end of its chain.
    EXPECT_EQ(root.AdoptItem(a1), a1);
    std::vector<const XmlItem*> order;
    // The limit of 10 makes a chain that loops fail the comparison below instead of running
    // forever.
    for (const XmlItem* i = root.GetItem("A"); i && order.size() < 10; i = i->GetNextSibling())
        order.push_back(i);
    EXPECT_EQ(order, (std::vector<const XmlItem*>{a2, moved, a1}));

    // Nothing adopts itself or its own ancestor.
    EXPECT_EQ(moved->AdoptItem(moved), nullptr);
    // The child adopting its own parent would close a circle in the tree; the refusal must also
    // leave the parent where it was.
    XmlItem* inner = moved->GetItem("child");
    EXPECT_EQ(inner->AdoptItem(moved), nullptr);
    EXPECT_EQ(moved->GetParent(), &root);
}

TEST_F(XmlTree, IsAttributeOnlyForShortLeaves)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem* leaf = root.AddItem("A", std::string(10, 'x'));
    XmlItem* parent = root.AddItem("B", "");
    parent->AddItem("C", "");
    XmlItem* cdata = root.AddItem(XmlItem::kCDataName, "x");
    // The limit is inclusive: ten characters pass at 10 and fail at 9. An item with children fails
    // at any length, even with an empty value.
    EXPECT_TRUE(leaf->IsAttribute(10));
    EXPECT_FALSE(leaf->IsAttribute(9));
    EXPECT_FALSE(parent->IsAttribute(100));
    EXPECT_TRUE(cdata->IsCData());
    EXPECT_FALSE(cdata->IsAttribute(100));
}

TEST_F(XmlTree, SortNeedsAKeyOnTheFirstItem)
{
    XmlItem root(nullptr, "ROOT", "");
    // This first record lacks the key, so the sort leaves the whole chain alone, although the
    // other two would change places.
    XmlItem* t = root.AddItem("TASK");
    t->AddItem("id", "a");
    addRecord(root, "Nachname", "Zeller", "b");
    addRecord(root, "Nachname", "Adam", "c");

    root.SortItemsText("TASK", "Nachname", true);
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"a", "b", "c"}));
    root.SortItemsText("", "Nachname", true);
    root.SortItemsText("TASK", "", true);
    root.SortItemsText("NONE", "Nachname", true);
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(XmlTree, TextSortIsStableAndIgnoresCase)
{
    XmlItem root(nullptr, "ROOT", "");
    addRecord(root, "Nachname", "maier", "1");
    addRecord(root, "Nachname", "Huber", "2");
    addRecord(root, "Nachname", "MAIER", "3");
    // The escape ends before the g, which is no hex digit, so the string starts with a single byte
    // above the ASCII letters.
    addRecord(root, "Nachname", "\xC4gidi", "4"); // Ägidi
    addRecord(root, "Nachname", "huber", "5");
    addRecord(root, "Nachname", "\xE4gidi", "6"); // ägidi
    root.AddItem("OTHER", "stays");

    root.SortItemsText("TASK", "Nachname", true);
    // Equal keys keep the order they were added in, 2 before 5 and 1 before 3. The umlauts match
    // each other regardless of case and come after the plain letters.
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"2", "5", "1", "3", "4", "6"}));
    root.SortItemsText("TASK", "Nachname", false);
    // Descending reverses the groups but not the items within them: 4 still stands before 6.
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"4", "6", "1", "3", "2", "5"}));
    EXPECT_EQ(root.GetItemValue("OTHER"), "stays");

    // The chain stays appendable after the relinking.
    root.AddItem("TASK")->AddItem("id", "7");
    EXPECT_EQ(chain(root, "TASK", "id").back(), "7");
    EXPECT_EQ(chain(root, "TASK", "id").size(), 7u);
}

TEST_F(XmlTree, NumericSortsCompareDecipheredNumbers)
{
    XmlItem root(nullptr, "ROOT", "");
    addRecord(root, "Nr", "10", "ten");
    addRecord(root, "Nr", "9", "nine");
    addRecord(root, "Nr", "", "empty");
    root.SortItemsNumeric("TASK", "Nr", true);
    // Compared as text, "10" would come before "9"; the empty value sorts ahead of both.
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"empty", "nine", "ten"}));

    XmlItem reals(nullptr, "ROOT", "");
    addRecord(reals, "Q", "1.5", "a");
    addRecord(reals, "Q", "-2e1", "b");
    addRecord(reals, "Q", "1.25", "c");
    addRecord(reals, "Q", "1.5", "d");
    reals.SortItemsReal("TASK", "Q", false);
    // The exponent is read, so "-2e1" is -20 and comes last; the two records with 1.5 stay in the
    // order added.
    EXPECT_EQ(chain(reals, "TASK", "id"), (std::vector<std::string>{"a", "d", "c", "b"}));
}

TEST_F(XmlTree, SortAlsoSortsTheSameNameOneLevelDown)
{
    XmlItem root(nullptr, "ROOT", "");
    XmlItem* outer = addRecord(root, "K", "b", "outer-b");
    addRecord(root, "K", "a", "outer-a");
    addRecord(*outer, "K", "y", "inner-y");
    addRecord(*outer, "K", "x", "inner-x");

    root.SortItemsText("TASK", "K", true);
    EXPECT_EQ(chain(root, "TASK", "id"), (std::vector<std::string>{"outer-a", "outer-b"}));
    // The pointer to the outer record is still good after the sort, because items are relinked
    // rather than made anew.
    EXPECT_EQ(chain(*outer, "TASK", "id"), (std::vector<std::string>{"inner-x", "inner-y"}));
}
