#pragma once
// TtiVisitor: one operation carried out over an object tree by TtiObject::Iterate.
//
// The walk (isTopDownRecurse, the default): for the start object and then, depth first, for every child (the
// child properties, then the items of a list that owns them; see TtiObject::Children; a reference property is
// never a child, see Object.h) with the object it was reached from as parent:
//   1. EntersBranch(parent, candidate) (parent nullptr for the start object); false skips the candidate and
//      everything below it;
//   2. when FContinueVisiting is false the walk ends for good;
//   3. AcceptsObject() with Visited() set to the candidate; an accepted candidate is recorded in Touched() and
//      Execute runs on it at once, before its children are looked at (so the items a read just added are walked);
//   4. its children.
// isTopDownSinglePass first collects every accepted object of the tree (EntersBranch and AcceptsObject as above,
// FContinueVisiting not looked at), then executes them in that order, stopping once FContinueVisiting is false.
// An object is entered at most once per walk.
//
// Visitors of a visitor group are created for one group run and freed after it; the visitor manager calls Final
// for each touched object after the commit.
//
// A walk over a save run's plan (TtiWalkPlan) asks AcceptsObject only of the objects a visitor may accept when its
// rule is AcceptsOnly: a save group's hundred visitors each reject nearly every object of the run, and asking each
// of them about each object weighed more than writing the rows.
#include "opf/Object.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <initializer_list>
#include <vector>

enum TtiIterationStyle {
    isTopDownRecurse,
    isTopDownSinglePass,
};

class TtiVisitor {
public:
    TtiVisitor();
    virtual ~TtiVisitor();
    TtiVisitor(const TtiVisitor&) = delete;
    TtiVisitor& operator=(const TtiVisitor&) = delete;

    // The C++ class name of the visitor, for messages and logs.
    QString ClassName() const;

    TtiObject* Visited() const { return FVisited; }
    // The visited object as a T, nullptr when it is none.
    template <class T> T* VisitedAs() const { return qobject_cast<T*>(FVisited); }
    // Whether the visited object is a T (or of a class derived from it) in one of the states: the usual rule of
    // AcceptsObject. The state is looked at first: a walk offers each object to every visitor of its group, most
    // objects are in none of the visitor's states, and one comparison tells that where the class test goes up the
    // class chain.
    template <class T> bool VisitedIs(std::initializer_list<TPerObjectState> states) const {
        if (!FVisited)
            return false;
        const TPerObjectState current = FVisitedMeta ? FVisitedState : FVisited->ObjectState();
        for (TPerObjectState state : states)
            if (current == state)
                return FVisitedMeta ? FVisitedMeta->inherits(&T::staticMetaObject) : VisitedAs<T>() != nullptr;
        return false;
    }
    // VisitedIs as the whole of a rule that asks nothing else: `bool AcceptsObject() override { return
    // AcceptsOnly<TPerson>({posCreate}); }`. A walk over a plan then offers the visitor only objects of T in those
    // states, and passes over a subtree without one (the visitor's EntersBranch, if it has one, only decides). It
    // must be the whole rule: where one answers otherwise than its AcceptsOnly, skips it or names another class or
    // other states at an object it is asked about, the walk asks it about every object from there on.
    // Several classes in the same states: `AcceptsOnly<TBelegung, TKursBelegungRef>({posDelete})`.
    template <class... T> bool AcceptsOnly(std::initializer_list<TPerObjectState> states) {
        return NoteRule<T...>(states, false);
    }
    // The most a rule accepts, where it refuses some of these as well: `AcceptsAtMost<TSchulform>({posCreate}) &&
    // !ParentIstLehrer(*Visited())`. A walk over a plan offers the visitor only objects of these classes in these
    // states, as for AcceptsOnly; the rest of the rule still decides about each. It must come first in the rule and
    // be asked every time; a rule that accepts anything else is asked about every object from there on.
    template <class... T> bool AcceptsAtMost(std::initializer_list<TPerObjectState> states) {
        return NoteRule<T...>(states, true);
    }
    int Depth() const { return FDepth; } // 0 for the start object
    bool ContinueVisiting() const { return FContinueVisiting; }
    void SetContinueVisiting(bool value) { FContinueVisiting = value; }
    TtiIterationStyle IterationStyle() const { return FIterationStyle; }
    void SetIterationStyle(TtiIterationStyle style) { FIterationStyle = style; }

    // Whether the walk goes on from parent into candidate; default true.
    virtual bool EntersBranch(TtiObject* parent, TtiObject* candidate);
    // Whether Visited() is to be touched; default true.
    virtual bool AcceptsObject();
    // The action on an accepted object; default nothing.
    virtual void Execute(TtiObject* visited);
    // After the commit of a group run, once per touched object: posDelete becomes posDeleted, posDeleted stays,
    // every other state becomes posClean.
    virtual void Final(TtiObject* visited);

    // The accepted objects, in acceptance order: their number, and the i-th (an object freed meanwhile reads as null).
    std::size_t TouchedCount() const { return FTouched.size(); }
    TtiObject* TouchedAt(std::size_t i) const {
        const TTouched& touched = FTouched[i];
        return touched.Plain ? touched.Plain : touched.Guarded.data();
    }

    // The branch rule of walks that stay inside what an object owns: the start object, and every candidate the
    // object the walk comes from owns (TtiObject::Owns).
    static bool IsOwnedBranch(const TtiObject* parent, const TtiObject* candidate) {
        return !parent || parent->Owns(candidate);
    }

protected:
    // The object the following steps work on: a reader that fills several objects from one statement hands each
    // row to its target this way (see TVisListenweise_Read).
    void SetVisited(TtiObject* object) {
        FVisited = object;
        FVisitedMeta = nullptr;
    }

    bool FContinueVisiting = true;

private:
    friend class TtiWalk;
    // meta and state: the candidate's class and state when the walk knows them already (a save run's plan), so
    // that VisitedIs need not look into the object.
    bool Offer(TtiObject* candidate, int depth, const QMetaObject* meta = nullptr, TPerObjectState state = posEmpty);
    // guarded false: the object is kept as a plain pointer (see TTouched).
    void Touch(TtiObject* object, int depth, bool guarded = true);

    // What AcceptsOnly told about the rule.
    struct TRule {
        static constexpr int kMaxClasses = 4;
        const QMetaObject* Classes[kMaxClasses] = {};
        int ClassCount = 0;  // 0 while unknown
        unsigned States = 0; // bit per state
        bool AtMost = false; // AcceptsAtMost: the rule may refuse what Result says it may accept
        bool Broken = false;
        bool Called = false; // during the current AcceptsObject
        bool Result = false;
        void Note(const QMetaObject* const* classes, int count, std::initializer_list<TPerObjectState> states,
                  bool accepted, bool atMost);
        // Whether what AcceptsObject answered is what the rule said it would.
        bool Kept(bool accepted) const { return Called && (AtMost ? !accepted || Result : Result == accepted); }
    };
    // Whether AcceptsObject can accept an object of this class in this state; true while the rule is unknown.
    bool MayAccept(const QMetaObject* meta, TPerObjectState state) const;
    bool RuleKnown() const { return FRule.ClassCount > 0 && !FRule.Broken; }
    // AcceptsOnly (atMost false) and AcceptsAtMost: whether the visited object is one of T in these states, noted as
    // the rule's answer.
    template <class... T> bool NoteRule(std::initializer_list<TPerObjectState> states, bool atMost) {
        static_assert(sizeof...(T) >= 1 && sizeof...(T) <= TRule::kMaxClasses);
        const bool accepted = (VisitedIs<T>(states) || ...);
        const QMetaObject* classes[] = {&T::staticMetaObject...};
        FRule.Note(classes, sizeof...(T), states, accepted, atMost);
        return accepted;
    }

    TtiObject* FVisited = nullptr;
    const QMetaObject* FVisitedMeta = nullptr; // FVisited's class and state while it is offered from a plan
    TPerObjectState FVisitedState = posEmpty;
    int FDepth = 0;
    TtiIterationStyle FIterationStyle = isTopDownRecurse;
    // An accepted object, guarded so that it reads as null once freed, or plain where a walk over a save run's plan
    // touched it: the plan holds the run's objects as plain pointers as well (a save run leaves them as they are),
    // and a guard made for each object and visitor of a save cost more than any other step of the walk.
    struct TTouched {
        TtiObject* Plain = nullptr;
        QPointer<TtiObject> Guarded;
    };
    std::vector<TTouched> FTouched;
    TRule FRule;
};
