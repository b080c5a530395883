// The object-aware list trees and their in-place editor links, driven offscreen in a small frame: an edit before
// the tree, the tree over an owner's list (two stored elements, one marked deleted, a new and a stored empty one),
// an edit after it.
#include "base/TextCase.h"
#include "controls/ControlTestSupport.h"
#include "controls/EditLinks.h"
#include "controls/ListTreeTestObjects.h"
#include "controls/ObjectAwareListTree.h"
#include "opf/PropertyAccess.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace verko::test {
namespace {

// Each test case builds its own TListFrame, and Bind joins its controller, tree and owner. From
// then on the tree takes its rows from the owner's list and asks the frame's callbacks for cell
// texts and editor links. The tests change elements directly, through an editor or by moving the
// focus, and then compare nodes with elements. Removing an element from the list does not rebuild
// the nodes; SetData does. A test that needs its own editor sets makeLink before EditNode, which
// asks for the link.
const QStringList kColumns = {QStringLiteral("Name"), QStringLiteral("Zahl"), QStringLiteral("Anteil")};

// The tree type is a parameter, so that the plain string tree and the one with the dynamic filter
// are driven through the same frame.
template <class Tree> class TListFrame : public TActiveWindow {
public:
    // The children are created in the order vorher, tree, nachher. Qt builds the tab chain from
    // the order of creation, and the tests count on one edit lying before the tree and the other
    // after it.
    TListFrame() : controller(this) {
        auto* layout = new QVBoxLayout(this);
        vorher = new QLineEdit(this);
        vorher->setObjectName("vorher");
        tree = new Tree(this);
        tree->setObjectName("tree");
        nachher = new QLineEdit(this);
        nachher->setObjectName("nachher");
        layout->addWidget(vorher);
        layout->addWidget(tree);
        layout->addWidget(nachher);
        tree->SetColumns(kColumns);
        tree->OnGetText = [this](TObjectAwareVirtualIdTree&, PVirtualNode node, int column, QString& text) {
            // The column headings double as property names, so column 1 reads the property "Zahl".
            // A node whose element is gone leaves the text as it came in.
            if (TtiObject* element = tree->GetNodeObject(node))
                text = GetPropValueAsText(*element, kColumns.value(column));
        };
        tree->OnCreateEditor = [this](TObjectAwareVirtualIdTree&, PVirtualNode node, int column,
                                      std::shared_ptr<IVTEditLink>& link) {
            // makeLink is looked at when an editor is opened, not when the frame is built, so a
            // test can exchange it between two edits. Without it the cell gets a text link on the
            // property of its column.
            if (makeLink)
                link = makeLink(tree->GetNodeObject(node), column);
            else
                link = std::make_shared<TStringEditLink>(tree->GetNodeObject(node), kColumns.value(column));
        };
        // The tests address rows by these positions: Anna 0, Bert 1, Cleo 2, the new one 3 and the
        // stored empty one 4. Adding another element in between would shift them.
        anna = owner.Add(1, QStringLiteral("Anna"), posClean);
        bert = owner.Add(2, QStringLiteral("Bert"), posClean);
        cleo = owner.Add(3, QStringLiteral("Cleo"), posDelete);
        neu = owner.Add(4, QString(), posCreate);
        leer = owner.Add(5, QString(), posClean);
        show();
        // The base constructor has already shown the window, and children put into the layout of a
        // visible window become visible through queued calls. They run here; before that the tree
        // could not take the focus.
        QCoreApplication::processEvents();
    }
    // The data object comes last, when the tree already has its controller and its property name,
    // so the list is looked up under the intended name from the start.
    void Bind(const QString& field = QStringLiteral("Elemente")) {
        tree->SetController(&controller);
        tree->SetFieldName(field);
        controller.SetDataObject(&owner);
    }
    // Leaves the two named stored elements only.
    void OnlyAnnaAndBert() {
        owner.Elemente()->Remove(leer);
        owner.Elemente()->Remove(neu);
        owner.Elemente()->Remove(cleo);
        // Gives the tree fresh nodes for the shortened list, with Anna in row 0 and Bert in row 1.
        // One test calls this before Bind, so it has to work on a tree without a list too.
        tree->SetData();
    }
    QWidget* Editor() const { return tree->GetEditorWidget(); }
    // Row and column as one pair, so that a test compares both at once. The row is -1 while no
    // node is being edited and so matches no expected cell.
    std::pair<int, int> EditCell() const {
        return {tree->EditNodePtr() ? tree->EditNodePtr()->Row : -1, tree->EditColumn()};
    }

    // The members are destroyed before the child widgets, which the destructor of QWidget deletes.
    // The tree therefore outlives the controller and the owner and must cope with their going
    // first.
    TObjectAwarenessController controller;
    TListOwner owner;
    TListElement *anna, *bert, *cleo, *neu, *leer;
    QLineEdit* vorher;
    Tree* tree;
    QLineEdit* nachher;
    std::function<std::shared_ptr<IVTEditLink>(TtiObject*, int)> makeLink;
};

using TStringTreeFrame = TListFrame<TObjectAwareVirtualStringTree>;

TEST(ListTreeTest, BindsTheListByPropertyNameOrAsTheDataObjectAndRefusesAPropertyThatIsNoList) {
    TStringTreeFrame frame;
    frame.tree->SetController(&frame.controller);
    EXPECT_FALSE(frame.tree->isEnabled()) << "unbound";
    frame.Bind();
    EXPECT_TRUE(frame.tree->isEnabled());
    EXPECT_EQ(frame.tree->RootNodeCount(), 5) << "one node per element, the deleted one too";

    // The message joins the failure of reading the value with the failure of setting it that lies
    // behind it, and the whole text is compared, so a change to either wording shows here.
    EXPECT_EQ(Raised([&] { frame.tree->SetFieldName(QStringLiteral("Name")); }),
              QStringLiteral("Es ist ein Fehler beim Lesen des Wertes der Eigenschaft Name aufgetreten. Es ist ein "
                             "Fehler beim Setzen des Wertes der Eigenschaft Name aufgetreten. Die Eigenschaft "
                             "existiert nicht oder die Eigenschaftsart ist nicht verwendbar."));
    // A failed binding must not leave the five rows of the list bound before, since their nodes
    // would belong to a property the tree no longer names.
    EXPECT_EQ(frame.tree->RootNodeCount(), 0);

    // Without a property name the data object itself has to be the list. The owner is none, so the
    // tree is unbound until the owner's list is passed in directly.
    frame.tree->SetFieldName(QString());
    EXPECT_FALSE(frame.tree->Bound()) << "the owner is no list";
    frame.controller.SetDataObject(frame.owner.Elemente());
    EXPECT_TRUE(frame.tree->Bound());
    EXPECT_EQ(frame.tree->RootNodeCount(), 5);
    EXPECT_EQ(frame.tree->GetNodeObject(frame.tree->GetFirst()), frame.anna);
    frame.controller.SetDataObject(nullptr);
    EXPECT_FALSE(frame.tree->isEnabled());
    EXPECT_EQ(frame.tree->RootNodeCount(), 0);
}

TEST(ListTreeTest, DeletedElementsHaveHiddenRowsAndNodesFindTheirElementWithAndWithoutIds) {
    // With identifiers a node carries the TOID of its element, without them GetNodeId has nothing
    // to return. The lookup must lead to the same elements in both runs.
    for (bool useIds : {true, false}) {
        SCOPED_TRACE(useIds);
        TStringTreeFrame frame;
        frame.tree->SetUseIds(useIds);
        frame.Bind();
        PVirtualNode cleo = frame.tree->GetNodeAt(2);
        EXPECT_FALSE(frame.tree->IsVisible(cleo));
        EXPECT_TRUE(frame.tree->isRowHidden(2, QModelIndex())) << "a hidden row stays a row";
        EXPECT_EQ(frame.tree->GetNodeObject(cleo), frame.cleo);
        // From row 1 the next visible node is row 3, because the row of the deleted element is
        // passed over although it still counts as a row.
        EXPECT_EQ(frame.tree->GetNextVisible(frame.tree->GetNodeAt(1)), frame.tree->GetNodeAt(3));
        if (useIds) {
            ASSERT_TRUE(frame.tree->GetNodeId(cleo));
            EXPECT_EQ(*frame.tree->GetNodeId(cleo), TOID(3));
        } else {
            EXPECT_FALSE(frame.tree->GetNodeId(cleo));
        }
        // The frame took the last element away without rebuilding: its node finds nothing.
        PVirtualNode last = frame.tree->GetNodeAt(4);
        frame.owner.Elemente()->Remove(frame.leer);
        EXPECT_EQ(frame.tree->GetNodeObject(last), nullptr);
        EXPECT_EQ(frame.tree->GetNodeObject(nullptr), nullptr);
    }
}

// One person in a list twice (as in the lists of every year record of a pupil): each row shows, sorts and edits
// its own element, with identifiers and without; elements the frame removed without a rebuild are found again by
// identifier.
TEST(ListTreeTest, TwoElementsWithOneIdentifierKeepTheirOwnRows) {
    for (bool useIds : {true, false}) {
        SCOPED_TRACE(useIds);
        TStringTreeFrame frame;
        frame.OnlyAnnaAndBert();
        // Takes identifier 1 a second time. The list is now Anna, Bert, Anna Zweitjahr, so the two
        // elements with the same identifier are not neighbours.
        TListElement* zweite = frame.owner.Add(1, QStringLiteral("Anna Zweitjahr"), posClean);
        frame.tree->SetUseIds(useIds);
        frame.Bind();
        frame.tree->OnCompareNodes = [&](TObjectAwareVirtualIdTree&, PVirtualNode a, PVirtualNode b, int column,
                                         int& result) {
            result = AnsiCompareText(frame.tree->GetText(a, column), frame.tree->GetText(b, column));
        };
        frame.tree->OnHeaderClick = [](TObjectAwareVirtualIdTree& tree, int column) {
            tree.SortTree(column, sdDescending);
        };
        QTest::mouseClick(frame.tree->header()->viewport(), Qt::LeftButton, {},
                          QPoint(frame.tree->header()->sectionViewportPosition(0) + 5, 5));
        QStringList shown;
        for (int row = 0; row < frame.tree->RootNodeCount(); ++row)
            shown << frame.tree->model()->index(row, 0).data().toString();
        // Read from the model, not from the list, so this is what the user sees. Descending, the
        // longer "Anna Zweitjahr" comes before "Anna", which is its beginning.
        EXPECT_EQ(shown, (QStringList{"Bert", "Anna Zweitjahr", "Anna"}));

        // A double-click on the second entry edits that one.
        PVirtualNode zweiterKnoten = frame.tree->GetNodeAt(1);
        // Row 1 of the sorted tree is position 2 of the list, and the identifier belongs to both
        // Annas. Neither the row number nor the identifier alone would lead to the right element.
        EXPECT_EQ(frame.tree->GetNodeObject(zweiterKnoten), zweite);
        QTest::mouseDClick(frame.tree->viewport(), Qt::LeftButton, {},
                           frame.tree->visualRect(frame.tree->Model().IndexOf(zweiterKnoten, 0)).center());
        ASSERT_TRUE(frame.Editor());
        // An editor made of several widgets passes its focus on to an inner one. The keys must go
        // where the focus would be, or the typed text would miss the input field.
        QWidget* typing = frame.Editor()->focusProxy() ? frame.Editor()->focusProxy() : frame.Editor();
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, QStringLiteral("Anna 2025"));
        frame.tree->EndEditNode();
        EXPECT_EQ(zweite->Name(), QStringLiteral("Anna 2025"));
        EXPECT_EQ(frame.anna->Name(), QStringLiteral("Anna"));

        // The frame took the first Anna out without a rebuild: the entries behind her moved up.
        PVirtualNode bert = frame.tree->GetNodeAt(0);
        // Bert moves from list position 1 to 0 and the second Anna from 2 to 1. The positions from
        // the time the nodes were built no longer fit, yet both nodes must still find their
        // elements.
        frame.owner.Elemente()->Remove(frame.anna);
        EXPECT_EQ(frame.tree->GetNodeObject(bert), frame.bert);
        EXPECT_EQ(frame.tree->GetNodeObject(zweiterKnoten), zweite);
    }
}

TEST(ListTreeTest, LeavingTheTreeDropsTheNewEmptyElementAndMarksTheStoredOneUnlessDisabledForTheNextExit) {
    TStringTreeFrame frame;
    frame.Bind();
    MoveFocus(*frame.tree);
    // The flag holds for one exit only. It is down again after the first MoveFocus out of the
    // tree, so the second exit cleans up as usual.
    frame.tree->SetDisableIsEmptyDeleteOnNextExit(true); // a menu adds a row
    MoveFocus(*frame.nachher);
    EXPECT_EQ(frame.owner.Elemente()->Count(), 5) << "kept over the exit the menu caused";
    EXPECT_FALSE(frame.tree->DisableIsEmptyDeleteOnNextExit());

    MoveFocus(*frame.tree);
    MoveFocus(*frame.vorher);
    EXPECT_EQ(frame.owner.Elemente()->Count(), 4) << "the new empty element is gone";
    EXPECT_EQ(frame.owner.Elemente()->IndexOf(frame.anna), 0);
    // The stored element is not taken out of the list but marked for deletion, so it remains as a
    // hidden row 3. Of the five elements only the new one leaves, which gives the count of 4.
    EXPECT_EQ(frame.leer->ObjectState(), posDelete);
    EXPECT_EQ(frame.tree->RootNodeCount(), 4);
    EXPECT_FALSE(frame.tree->IsVisible(frame.tree->GetNodeAt(3)));
    // Leaving the tree raises this flag. The last check of the test finds it down after the focus
    // has gone in again and come back from the editor.
    EXPECT_TRUE(frame.tree->AllowNewItemOnEnter());
    EXPECT_EQ(frame.cleo->ObjectState(), posDelete);

    // Between the tree and its own editor the focus neither enters nor leaves.
    MoveFocus(*frame.tree);
    ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
    EXPECT_TRUE(frame.Editor()->hasFocus());
    frame.tree->CancelEditNode();
    EXPECT_TRUE(frame.tree->hasFocus());
    EXPECT_FALSE(frame.tree->AllowNewItemOnEnter());
}

TEST(ListTreeTest, TabbingInWithAutoEditOnEnterOpensTheFirstCellForwardsAndTheLastBackwards) {
    TStringTreeFrame frame;
    frame.tree->AutoEditOnEnter = true;
    frame.Bind();
    // The tree judges the direction by where the focus comes from, so the edit before it must
    // really hold the focus first.
    frame.vorher->setFocus();
    QCoreApplication::processEvents();
    MoveFocus(*frame.tree);
    EXPECT_EQ(frame.EditCell(), std::make_pair(0, 0)) << "from the control before";
    frame.tree->CancelEditNode();
    MoveFocus(*frame.nachher);

    MoveFocus(*frame.tree, Qt::BacktabFocusReason);
    // The exit before dropped the new empty row and hid the stored one: Bert's row is the last visible.
    EXPECT_EQ(frame.EditCell(), std::make_pair(1, 2)) << "from the control after: the last visible cell";
    frame.tree->CancelEditNode();
    MoveFocus(*frame.vorher);

    // The main window's tree and the OK button count as backwards wherever they are.
    frame.vorher->setObjectName("btnOk");
    MoveFocus(*frame.tree);
    // The reason is a plain Tab, which gave cell (0, 0) above. Here the changed object name of the
    // control losing the focus turns the direction round.
    EXPECT_EQ(frame.EditCell(), std::make_pair(1, 2));
    frame.tree->CancelEditNode();
    MoveFocus(*frame.vorher);

    // By mouse: only the first row is selected.
    frame.vorher->setObjectName("vorher");
    MoveFocus(*frame.tree, Qt::MouseFocusReason);
    EXPECT_FALSE(frame.tree->IsEditing());
    EXPECT_TRUE(frame.tree->Selected(frame.tree->GetFirst()));
    MoveFocus(*frame.vorher);

    int emptyEntries = 0;
    frame.tree->OnEmptyEnter = [&](TObjectAwareVirtualStringTree&) { ++emptyEntries; };
    // Binds the list itself instead of a property of the owner. After Clear and SetData the tree
    // has a list but no rows, which is the state the handler is meant for.
    frame.tree->SetFieldName(QString());
    frame.controller.SetDataObject(frame.owner.Elemente());
    frame.owner.Elemente()->Clear();
    frame.tree->SetData();
    MoveFocus(*frame.tree);
    EXPECT_EQ(emptyEntries, 1) << "an empty tree asks the frame for a new entry";
}

TEST(ListTreeTest, TabAndShiftTabPassRefusedCellsAndLeaveTheTreeAtBothEnds) {
    TStringTreeFrame frame;
    frame.Bind();
    frame.OnlyAnnaAndBert();
    // Refuses the middle column, so each Tab has to look further until a cell allows editing
    // instead of stopping at the neighbour.
    frame.tree->OnEditing = [](TObjectAwareVirtualIdTree&, PVirtualNode, int column, bool& allowed) {
        allowed = column != 1;
    };
    MoveFocus(*frame.tree);
    ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
    // From (0, 0) the Tab passes (0, 1) and stops at (0, 2), then wraps to (1, 0), and passes (1,
    // 1) on the way to (1, 2). The next Tab finds no further cell.
    const std::vector<std::pair<int, int>> forwards = {{0, 2}, {1, 0}, {1, 2}};
    for (const auto& cell : forwards) {
        // The editor is fetched anew for each key, because the move to another cell ends one edit
        // and begins the next. A pointer kept from before could be stale.
        PressKey(*frame.Editor(), Qt::Key_Tab);
        EXPECT_EQ(frame.EditCell(), cell);
    }
    PressKey(*frame.Editor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.tree->IsEditing());
    EXPECT_TRUE(frame.nachher->hasFocus()) << "out of the tree after the last cell";

    MoveFocus(*frame.tree);
    // Starts at the first column of the last row, so the way back crosses the row boundary at
    // once: (1, 0), (0, 2), (0, 0), and then out.
    ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetNodeAt(1), 0));
    PressKey(*frame.Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(frame.EditCell(), std::make_pair(0, 2));
    PressKey(*frame.Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(frame.EditCell(), std::make_pair(0, 0));
    PressKey(*frame.Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.tree->IsEditing());
    EXPECT_TRUE(frame.vorher->hasFocus()) << "out of the tree before the first cell";

    // Enter opens the focused cell's editor and ends it again; Escape cancels without writing.
    MoveFocus(*frame.tree);
    // Enter on the tree opens the cell that has the tree's own focus, so node and column are set
    // first.
    frame.tree->SetFocusedNode(frame.tree->GetNodeAt(1));
    frame.tree->SetFocusedColumn(0);
    PressKey(*frame.tree, Qt::Key_Return);
    ASSERT_TRUE(frame.tree->IsEditing());
    QTest::keyClicks(frame.Editor(), QStringLiteral("Berta"));
    PressKey(*frame.Editor(), Qt::Key_Escape);
    EXPECT_EQ(frame.bert->Name(), QStringLiteral("Bert"));
    PressKey(*frame.tree, Qt::Key_Return);
    // Typed without selecting anything before. The result is "Berta" and not "BertBerta", so
    // opening the editor must select the text that is there.
    QTest::keyClicks(frame.Editor(), QStringLiteral("Berta"));
    PressKey(*frame.Editor(), Qt::Key_Return);
    EXPECT_EQ(frame.bert->Name(), QStringLiteral("Berta"));
    EXPECT_FALSE(frame.tree->IsEditing());
    EXPECT_TRUE(frame.tree->hasFocus());
}

TEST(ListTreeTest, TheFramesCallbacksSortOnAHeaderClickOpenTheClickedColumnAndCheckRows) {
    TStringTreeFrame frame;
    frame.Bind();
    frame.OnlyAnnaAndBert();
    // The numbers run against the names: by Zahl Bert comes first, by Name Anna does. A sort by
    // the wrong column would therefore show.
    frame.anna->SetZahl(2);
    frame.bert->SetZahl(1);
    frame.tree->OnCompareNodes = [&](TObjectAwareVirtualIdTree&, PVirtualNode a, PVirtualNode b, int column,
                                     int& result) {
        // Compares the texts the cells show, so the numbers are compared as text too. That is
        // enough for the single digits used here.
        result = AnsiCompareText(frame.tree->GetText(a, column), frame.tree->GetText(b, column));
    };
    frame.tree->OnHeaderClick = [](TObjectAwareVirtualIdTree& tree, int column) { tree.SortTree(column, sdAscending); };
    QTest::mouseClick(frame.tree->header()->viewport(), Qt::LeftButton, {},
                      QPoint(frame.tree->header()->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(frame.tree->GetNodeObject(frame.tree->GetFirst()), frame.bert) << "sorted by Zahl";
    frame.tree->SortTree(0, sdDescending);
    EXPECT_EQ(frame.tree->GetNodeObject(frame.tree->GetFirst()), frame.bert);
    frame.tree->SortTree(0, sdAscending);
    EXPECT_EQ(frame.tree->GetNodeObject(frame.tree->GetFirst()), frame.anna);

    // A double-click opens the editor of the clicked column.
    const QRect cell = frame.tree->visualRect(frame.tree->Model().IndexOf(frame.tree->GetNodeAt(1), 2));
    QTest::mouseDClick(frame.tree->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(frame.EditCell(), std::make_pair(1, 2));
    ASSERT_TRUE(frame.Editor());
    EXPECT_EQ(frame.Editor()->geometry().left(), cell.left()) << "over the cell";
    frame.tree->CancelEditNode();

    std::vector<TtiObject*> checked;
    frame.tree->OnGetCheckState = [&](TObjectAwareVirtualIdTree&, PVirtualNode node, int column,
                                      std::optional<Qt::CheckState>& state) {
        // For the other columns the state is left unset. The model then returns an invalid value
        // for the check role, and the cell has no check box.
        if (column == 0)
            state = static_cast<TListElement*>(frame.tree->GetNodeObject(node))->Aktiv() ? Qt::Checked : Qt::Unchecked;
    };
    frame.tree->OnChecked = [&](TObjectAwareVirtualIdTree&, PVirtualNode node, int, Qt::CheckState state) {
        static_cast<TListElement*>(frame.tree->GetNodeObject(node))->SetAktiv(state == Qt::Checked);
    };
    const QModelIndex first = frame.tree->Model().IndexOf(frame.tree->GetFirst(), 0);
    EXPECT_EQ(first.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(frame.tree->Model().IndexOf(frame.tree->GetFirst(), 1).data(Qt::CheckStateRole).isValid());
    // Goes through the model as a click on the box would. OnChecked then writes the new state into
    // the element.
    frame.tree->Model().setData(first, int(Qt::Checked), Qt::CheckStateRole);
    EXPECT_TRUE(frame.anna->Aktiv());
}

TEST(ListTreeTest, TheDynamicFilterShowsRowsContainingTheSearchTextAndPaintsItRed) {
    TListFrame<TObjectAwareVirtualStringTreeDynFilter> frame;
    frame.anna->SetName(QStringLiteral("Mathematik"));
    frame.bert->SetName(QStringLiteral("mathe"));
    frame.tree->SetDynAutoFilter(true);
    // "Mathematik" contains "Ma", while "mathe" has it only with a small m. The two names differ
    // in just this to show that the filter looks at case.
    frame.tree->SetDynSuchString(QStringLiteral("Ma"));
    frame.Bind();
    EXPECT_TRUE(frame.tree->IsVisible(frame.tree->GetNodeAt(0)));
    EXPECT_FALSE(frame.tree->IsVisible(frame.tree->GetNodeAt(1))) << "case counts";
    EXPECT_FALSE(frame.tree->IsVisible(frame.tree->GetNodeAt(2))) << "deleted";
    frame.tree->SetDynSuchString(QStringLiteral("MA"));
    // The setter compares without case although the filter looks at it. "MA" counts as no change,
    // and the filter goes on with "Ma".
    EXPECT_EQ(frame.tree->DynSuchString(), QStringLiteral("Ma")) << "the same text ignoring case is not stored";

    // The parts are the text before the match, the match and the rest. The capital "Ma" at the
    // start does not match "ma", so the split comes at the later one. Without a match the whole
    // text is in the first part and the others are empty.
    EXPECT_EQ(TObjectAwareVirtualStringTreeDynFilter::HighlightRuns(QStringLiteral("Mathematik"), QStringLiteral("ma")),
              (std::vector<QString>{QStringLiteral("Mathe"), QStringLiteral("ma"), QStringLiteral("tik")}));
    EXPECT_EQ(TObjectAwareVirtualStringTreeDynFilter::HighlightRuns(QStringLiteral("Deutsch"), QStringLiteral("ma")),
              (std::vector<QString>{QStringLiteral("Deutsch"), QString(), QString()}));
    QCoreApplication::processEvents();
    const QImage shot = frame.tree->viewport()->grab().toImage();
    // If the variable holds a file path, a picture of the frame is saved there to look at. Three
    // tests of this file write to the same path, so when they run together the last one's picture
    // remains.
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Counts pixels that are clearly red. The limits leave room for the smoothed edges of
            // the letters but not for black text on a light ground.
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_GT(red, 0) << "the occurrence is painted red";

    // Off: the frame's handler decides, and both the inner filter and the painter are gone.
    frame.tree->SetDynAutoFilter(false);
    // Switching the filter on sets this handler and switching it off must clear it, or the search
    // text would still be painted.
    EXPECT_FALSE(frame.tree->OnDynPaintText);
    frame.tree->OnAnzeigen = [](TObjectAwareVirtualStringTreeDynFilter&, PVirtualNode, TtiObject* element, int,
                                bool& show) { show = static_cast<TListElement*>(element)->Name() == "mathe"; };
    // The handler lets just "mathe" through, the reverse of the filter's result. The rows follow
    // once SetData has worked them out again.
    frame.tree->SetData();
    EXPECT_FALSE(frame.tree->IsVisible(frame.tree->GetNodeAt(0)));
    EXPECT_TRUE(frame.tree->IsVisible(frame.tree->GetNodeAt(1)));
}

// One cell edit through a link: typed text, then Enter's end.
struct TLinkCase {
    const char* name;
    // A function and not a finished link, because the element to edit exists only when the frame
    // of the case has been built.
    std::function<std::shared_ptr<IVTEditLink>(TtiObject*)> link;
    QString typed;
    QString error;                                  // empty: accepted
    // Called for accepted input only, so the refused cases can leave it null.
    std::function<bool(const TListElement&)> check; // the element afterwards
};

TEST(ListTreeTest, TheTextLinksConvertWhatIsTypedAndRefuseWrongInputWithTheirTextsKeepingTheEditorOpen) {
    auto text = [](const char* field) {
        return [field](TtiObject* o) { return std::make_shared<TStringEditLink>(o, QString::fromLatin1(field)); };
    };
    // The accepted and refused inputs lie close together to fix the borders. Decimals take "1,5"
    // and refuse "1.5", the sequence link with the limit 12 takes 12 and refuses 13 and 0, and the
    // mark link for 1 to 6 refuses 7.
    const std::vector<TLinkCase> cases = {
        {"integer", text("Zahl"), "42", "", [](auto& e) { return e.Zahl() == 42; }},
        {"integer letters", text("Zahl"), "abc", "\n\rFeld erwartet als Eingabe eine ganze Zahl.", nullptr},
        {"decimal comma", text("Anteil"), "1,5", "", [](auto& e) { return e.Anteil() == 1.5; }},
        {"decimal stop", text("Anteil"), "1.5", "\n\rFeld erwartet als Eingabe eine Kommazahl.", nullptr},
        {"string", text("Name"), "Neu", "", [](auto& e) { return e.Name() == "Neu"; }},
        {"float string", [](TtiObject* o) { return std::make_shared<TStringAsFloatEditLink>(o, "Text"); }, "1,5", "",
         [](auto& e) { return e.Text() == "1,5"; }},
        {"float string stop", [](TtiObject* o) { return std::make_shared<TStringAsFloatEditLink>(o, "Text"); }, "1.5",
         "\n\rFeld erwartet als Eingabe eine Kommazahl.", nullptr},
        {"integer string", [](TtiObject* o) { return std::make_shared<TStringAsIntegerEditLink>(o, "Text"); }, "12", "",
         [](auto& e) { return e.Text() == "12"; }},
        {"integer string letters", [](TtiObject* o) { return std::make_shared<TStringAsIntegerEditLink>(o, "Text"); },
         "x", "\n\rFeld erwartet als Eingabe eine ganze Zahl.", nullptr},
        {"sequence max", [](TtiObject* o) { return std::make_shared<TStringAsFachfolgeEditLink>(o, "Zahl", 7, 12); },
         "12", "", [](auto& e) { return e.Zahl() == 12; }},
        {"sequence above", [](TtiObject* o) { return std::make_shared<TStringAsFachfolgeEditLink>(o, "Zahl", 7, 12); },
         "13", "\n\rFeld erwartet als Eingabe eine Zahl kleiner 12.", nullptr},
        {"sequence zero", [](TtiObject* o) { return std::make_shared<TStringAsFachfolgeEditLink>(o, "Zahl", 7, 12); },
         "0", "\n\rFeld erwartet als Eingabe eine Zahl größer 0.", nullptr},
        {"mark", [](TtiObject* o) { return std::make_shared<TNoteEditLink>(o, "Note", 1, 6, "", baWert, nullptr); },
         "3", "", [](auto& e) { return e.Note() == 3; }},
        {"mark range",
         [](TtiObject* o) { return std::make_shared<TNoteEditLink>(o, "Note", 1, 6, "", baWert, nullptr); }, "7",
         "\n\rFeld erwartet als Eingabe eine Schulnote zwischen 1 und 6.", nullptr},
    };
    for (const TLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TStringTreeFrame frame;
        frame.Bind();
        // The column is ignored: every case edits the first cell, whatever property its link
        // writes to. The cell is just the place where the editor opens.
        frame.makeLink = [&](TtiObject* o, int) { return c.link(o); };
        MoveFocus(*frame.tree);
        ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
        QWidget* editor = frame.Editor();
        ASSERT_TRUE(editor && editor->isVisible());
        QWidget* typing = editor->focusProxy() ? editor->focusProxy() : editor;
        QTest::keyClick(typing, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typing, c.typed);
        // A refusal arrives as an exception out of EndEditNode and not as a return value. Raised
        // turns it into its message, or into an empty text if none came.
        const QString error = Raised([&] { frame.tree->EndEditNode(); });
        EXPECT_EQ(error, c.error);
        if (c.error.isEmpty()) {
            EXPECT_FALSE(frame.tree->IsEditing());
            EXPECT_TRUE(c.check(*frame.anna));
            continue;
        }
        EXPECT_TRUE(frame.tree->IsEditing()) << "the editor stays open";
        EXPECT_TRUE(editor->isVisible());
        // Links with another kind of editor, such as the spin box of the marks, have no
        // selectedText of their own and skip this check.
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            EXPECT_EQ(edit->selectedText(), c.typed) << "with the text selected";
        }
        frame.tree->CancelEditNode();
        const bool sequence = QByteArray(c.name).startsWith("sequence");
        // The sequence links were given 7 as the number before, and the cancel writes that into an
        // element that started at 0. In the other cases Zahl stays 0, because refused input is not
        // written.
        EXPECT_EQ(frame.anna->Zahl(), sequence ? 7 : 0) << "the cancel puts the sequence number before back";
        EXPECT_EQ(frame.anna->Text(), QString());
    }
    TListElement element;
    // The constructor itself refuses a property that is not a string, so the fault shows when the
    // link is made and no tree is needed.
    EXPECT_EQ(Raised([&] { TStringAsFloatEditLink(&element, "Zahl"); }),
              QStringLiteral("\n\rEingabe-Editor nur für Strings definiert."));
}

TEST(ListTreeTest, TheComboAndDateLinksSelectTheCurrentValueAndWriteTheChoice) {
    TStringTreeFrame frame;
    frame.Bind();
    MoveFocus(*frame.tree);
    // Stores a copy of the factory in the frame, opens the first cell with it and returns the new
    // editor. EXPECT is used because the fatal ASSERT macros cannot stand in a function that
    // returns a value.
    auto open = [&](std::function<std::shared_ptr<IVTEditLink>(TtiObject*)> link) {
        frame.makeLink = [link](TtiObject* o, int) { return link(o); };
        EXPECT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
        return frame.Editor();
    };
    frame.anna->SetAktiv(true);
    auto* box = qobject_cast<QComboBox*>(
        open([](TtiObject* o) { return std::make_shared<TBoolComboEditLink>("ja", "nein", o, "Aktiv", false); }));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->itemText(1), QStringLiteral("nein"));
    box->setCurrentIndex(1);
    frame.tree->EndEditNode();
    EXPECT_FALSE(frame.anna->Aktiv());

    // Each row gives the stored text, the index shown, the index chosen and the text afterwards.
    // The stored form is "true" or "false", not the caption, so "wahr" shows as index 1. Choosing
    // 1 again is no change, and "wahr" stays.
    for (const auto& [stored, index, chosen, written] : std::vector<std::tuple<QString, int, int, QString>>{
             {"", -1, 0, "true"}, {"true", 0, 1, "false"}, {"wahr", 1, 1, "wahr"}}) {
        frame.anna->SetText(stored);
        box = qobject_cast<QComboBox*>(
            open([](TtiObject* o) { return std::make_shared<TBoolComboEditLink>("wahr", "falsch", o, "Text", true); }));
        EXPECT_EQ(box->currentIndex(), index) << stored.toStdString();
        box->setCurrentIndex(chosen);
        frame.tree->EndEditNode();
        EXPECT_EQ(frame.anna->Text(), written) << "unchanged choice writes nothing";
    }

    frame.anna->SetZahl(5);
    box = qobject_cast<QComboBox*>(open([](TtiObject* o) {
        return std::make_shared<TIndexComboEditLink>(TIndexComboItems{{"zwei", 2}, {"eins", 1}}, o, "Zahl", true);
    }));
    EXPECT_EQ(box->currentIndex(), -1) << "no item has the value";
    EXPECT_EQ(box->itemText(0), QStringLiteral("eins")) << "sorted";
    frame.tree->EndEditNode();
    // Ending the edit with nothing selected does write: the 5 that fits no item is replaced by -1.
    EXPECT_EQ(frame.anna->Zahl(), -1);

    frame.anna->SetPartner(frame.leer);
    frame.leer->SetName(QStringLiteral("Lea"));
    box = qobject_cast<QComboBox*>(open([&](TtiObject* o) {
        return std::make_shared<TQueryComboEditLink>(frame.owner.Elemente(), "Name", o, "Partner", true);
    }));
    // The empty entry, then the elements not marked deleted in text order (the empty new one among them).
    EXPECT_EQ(box->count(), 5);
    EXPECT_EQ(box->currentText(), QStringLiteral("Lea"));
    box->setCurrentIndex(box->findText(QStringLiteral("Bert")));
    frame.tree->EndEditNode();
    EXPECT_EQ(frame.anna->Partner(), frame.bert);

    // Without a partner and without the empty entry the first item shows selected; passing through the cell picks
    // nothing, a key in the box picks.
    frame.anna->SetPartner(nullptr);
    const auto ohneLeer = [&](TtiObject* o) {
        return std::make_shared<TQueryComboListEditLink>(frame.owner.Elemente(), "Name", o, "Partner", false);
    };
    box = qobject_cast<QComboBox*>(open(ohneLeer));
    ASSERT_TRUE(box);
    // The box shows an item although no partner is stored, so its current index does not tell
    // whether the user chose. The link has to keep the two apart, or leaving the cell would write
    // the first element.
    EXPECT_EQ(box->currentIndex(), 0);
    frame.tree->EndEditNode();
    EXPECT_EQ(frame.anna->Partner(), nullptr) << "Tab through the cell changes nothing";
    box = qobject_cast<QComboBox*>(open(ohneLeer));
    // Read before the key is sent, since Down moves the selection from item 0 to item 1. The names
    // are sorted, so the test asks the box for the text.
    const QString zweites = box->itemText(1);
    QTest::keyClick(box, Qt::Key_Down);
    ASSERT_EQ(box->currentText(), zweites);
    frame.tree->EndEditNode();
    ASSERT_TRUE(frame.anna->Partner());
    EXPECT_EQ(frame.anna->Partner()->property("Name").toString(), zweites);

    auto* picker = qobject_cast<TMyDateTime*>(
        open([](TtiObject* o) { return std::make_shared<TDateTimeComboEditLink>(o, "Datum"); }));
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->Unassigned());
    EXPECT_EQ(picker->text().trimmed(), QString()) << "shown empty";
    EXPECT_GE(picker->width(), 90);
    frame.tree->EndEditNode();
    EXPECT_EQ(frame.anna->Datum().Value(), 0.0) << "no change writes nothing";
    // Opened again with a new link, because the edit before was ended and its editor is no longer
    // the one in the cell.
    picker = qobject_cast<TMyDateTime*>(
        open([](TtiObject* o) { return std::make_shared<TDateTimeComboEditLink>(o, "Datum"); }));
    // Day and month with one digit are ended by the separator, and the year 24 is read as 2024.
    // The picker already holds the date before the edit is ended.
    QTest::keyClicks(picker, QStringLiteral("1.3.24"));
    EXPECT_EQ(picker->Date().ToDate(), QDate(2024, 3, 1));
    if (qEnvironmentVariableIsSet("VERKO_SCREENSHOT"))
        frame.grab().save(qEnvironmentVariable("VERKO_SCREENSHOT"));
    frame.tree->EndEditNode();
    EXPECT_EQ(frame.anna->Datum().ToDate(), QDate(2024, 3, 1));
}

TEST(ListTreeTest, ACancelledMarkEditRestoresKindAndMarkAndACommittedOneKeepsTheNewMark) {
    TStringTreeFrame frame;
    frame.Bind();
    // A flag outside the link, which the link gets as a pointer. It is up while the edit runs and
    // down after a cancel as well as after a commit, so others can tell that a mark is being
    // edited.
    TInEditing inEditing;
    // Keeps the link of the latest edit beyond the end of that edit, so that its methods can still
    // be called at the end of the test.
    std::shared_ptr<TNoteEditLink> last;
    frame.makeLink = [&](TtiObject* o, int) {
        last = std::make_shared<TNoteEditLink>(o, "Note", 1, 6, "Art", baKeine, &inEditing);
        return last;
    };
    MoveFocus(*frame.tree);
    frame.anna->SetNote(3);
    frame.anna->SetArt(baKeine);
    ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
    EXPECT_TRUE(inEditing.inEditing);
    // What the frame set when the edit began.
    frame.anna->SetArt(baWert);
    frame.anna->SetNote(0);
    PressKey(*frame.Editor(), Qt::Key_Escape);
    EXPECT_FALSE(frame.tree->IsEditing());
    EXPECT_EQ(frame.anna->Art(), int(baKeine));
    EXPECT_EQ(frame.anna->Note(), 3);
    EXPECT_FALSE(inEditing.inEditing);

    ASSERT_TRUE(frame.tree->EditNode(frame.tree->GetFirst(), 0));
    frame.anna->SetArt(baWert);
    auto* spin = qobject_cast<QSpinBox*>(frame.Editor());
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->value(), 3);
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QStringLiteral("5"));
    PressKey(*frame.Editor(), Qt::Key_Return);
    EXPECT_EQ(frame.anna->Note(), 5);
    EXPECT_FALSE(inEditing.inEditing);
    // Enter has already ended this edit. Further calls return false and change nothing; a late
    // cancel that still worked would put the mark back to 3 and the kind back to baKeine.
    EXPECT_FALSE(last->CancelEdit()) << "the edit ended once";
    EXPECT_FALSE(last->EndEdit());
    EXPECT_EQ(frame.anna->Note(), 5);
    EXPECT_EQ(frame.anna->Art(), int(baWert)) << "a committed end restores nothing";
}

} // namespace
} // namespace verko::test
