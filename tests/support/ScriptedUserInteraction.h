#pragma once
// A user who answers from a script: questions, picks and text prompts take the next queued answer, messages are
// only recorded. Every call is recorded so a test can assert what the user was told. A call that finds no answer
// of its kind, an answer that is not among the buttons offered, and answers left over at the end fail the test.
#include "base/UserInteraction.h"

#include <QtCore/QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace verko::test {

enum class TUserCallKind { Ask, Inform, Warn, Error, PickItem, AskText };

inline const char* KindName(TUserCallKind kind) {
    switch (kind) {
    case TUserCallKind::Ask:
        return "Ask";
    case TUserCallKind::Inform:
        return "Inform";
    case TUserCallKind::Warn:
        return "Warn";
    case TUserCallKind::Error:
        return "Error";
    case TUserCallKind::PickItem:
        return "PickItem";
    case TUserCallKind::AskText:
        return "AskText";
    }
    return "?";
}

struct TUserCall {
    TUserCallKind kind = TUserCallKind::Ask;
    QString caption;
    QString text; // the question, message or prompt
    TUserButtons buttons = {};
    TUserAnswer defaultButton = TUserAnswer::None;
    TUserMessageKind messageKind = TUserMessageKind::Confirmation;
    QStringList items;    // PickItem
    int preselected = -1; // PickItem
    QString proposal;     // AskText: the value passed in
};

class ScriptedUserInteraction : public IUserInteraction {
public:
    ScriptedUserInteraction() = default;
    ScriptedUserInteraction(const ScriptedUserInteraction&) = delete;
    ScriptedUserInteraction& operator=(const ScriptedUserInteraction&) = delete;
    ~ScriptedUserInteraction() override {
        if (!FScript.empty())
            ADD_FAILURE() << FScript.size() << " scripted answer(s) were never asked for; calls made:\n"
                          << Transcript().toStdString();
    }

    ScriptedUserInteraction& Answer(TUserAnswer answer) {
        FScript.emplace_back(answer);
        return *this;
    }
    ScriptedUserInteraction& Pick(int index) {
        FScript.emplace_back(TPick{index});
        return *this;
    }
    // ok false: the user cancelled the prompt.
    ScriptedUserInteraction& EnterText(const QString& value, bool ok = true) {
        FScript.emplace_back(TText{value, ok});
        return *this;
    }

    const std::vector<TUserCall>& Calls() const { return FCalls; }
    // The texts of the calls of one kind, in order.
    QStringList Texts(TUserCallKind kind) const {
        QStringList result;
        for (const TUserCall& c : FCalls)
            if (c.kind == kind)
                result << c.text;
        return result;
    }
    // One line per call, for failure messages.
    QString Transcript() const {
        QString result;
        for (const TUserCall& c : FCalls)
            result += QStringLiteral("  %1 [%2] %3\n").arg(KindName(c.kind), c.caption, c.text);
        return result.isEmpty() ? QStringLiteral("  (none)\n") : result;
    }

    void Inform(const QString& caption, const QString& text) override { Record(TUserCallKind::Inform, caption, text); }
    void Warn(const QString& caption, const QString& text) override { Record(TUserCallKind::Warn, caption, text); }
    void Error(const QString& caption, const QString& text) override { Record(TUserCallKind::Error, caption, text); }

    int PickItem(const QString& caption, const QString& prompt, const QStringList& items, int preselected) override {
        TUserCall& call = Record(TUserCallKind::PickItem, caption, prompt);
        call.items = items;
        call.preselected = preselected;
        const TPick* pick = Next<TPick>(call);
        if (!pick)
            return -1;
        if (pick->index < -1 || pick->index >= items.size()) {
            ADD_FAILURE() << "scripted pick " << pick->index << " is outside the " << items.size()
                          << " items offered by PickItem [" << caption.toStdString() << "] " << prompt.toStdString();
            return -1;
        }
        return pick->index;
    }

    bool AskText(const QString& caption, const QString& prompt, QString& value) override {
        TUserCall& call = Record(TUserCallKind::AskText, caption, prompt);
        call.proposal = value;
        const TText* text = Next<TText>(call);
        if (!text || !text->ok)
            return false;
        value = text->value;
        return true;
    }

protected:
    TUserAnswer DoAsk(const QString& caption, const QString& text, TUserButtons buttons, TUserAnswer defaultButton,
                      TUserMessageKind kind) override {
        TUserCall& call = Record(TUserCallKind::Ask, caption, text);
        call.buttons = buttons;
        call.defaultButton = defaultButton;
        call.messageKind = kind;
        const TUserAnswer* answer = Next<TUserAnswer>(call);
        if (!answer)
            return TUserAnswer::Cancel;
        if (!buttons.testFlag(*answer)) {
            ADD_FAILURE() << "scripted answer " << static_cast<unsigned>(*answer)
                          << " is not among the buttons offered (mask " << buttons.toInt() << ") by Ask ["
                          << caption.toStdString() << "] " << text.toStdString();
            return TUserAnswer::Cancel;
        }
        return *answer;
    }

private:
    struct TPick {
        int index;
    };
    struct TText {
        QString value;
        bool ok;
    };

    TUserCall& Record(TUserCallKind kind, const QString& caption, const QString& text) {
        TUserCall& call = FCalls.emplace_back();
        call.kind = kind;
        call.caption = caption;
        call.text = text;
        return call;
    }

    // The next scripted answer when it is of the kind the call needs; otherwise a test failure and nullptr.
    template <typename T> const T* Next(const TUserCall& call) {
        const std::string what =
            std::string(KindName(call.kind)) + " [" + call.caption.toStdString() + "] " + call.text.toStdString();
        if (FScript.empty()) {
            ADD_FAILURE() << "unexpected " << what << ": no scripted answer left";
            return nullptr;
        }
        if (!std::holds_alternative<T>(FScript.front())) {
            ADD_FAILURE() << "unexpected " << what << ": the next scripted answer is for another kind of call";
            return nullptr;
        }
        FCurrent = FScript.front();
        FScript.pop_front();
        return &std::get<T>(FCurrent);
    }

    std::deque<std::variant<TUserAnswer, TPick, TText>> FScript;
    std::variant<TUserAnswer, TPick, TText> FCurrent;
    std::vector<TUserCall> FCalls;
};

} // namespace verko::test
