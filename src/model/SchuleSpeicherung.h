#pragma once
// The save of the school: the school with its lists, then the branches of the running school year that its new
// settings changed (the deputies of the groups' parent bodies joined to the branch's parent body where a school form's
// option asks for it), each branch saved on its own.
#include "model/SpeicherErgebnis.h"

#include <QtCore/QList>

class IUserInteraction;
class TSchule;
class TSchulformVorgaben;

class TSchuleSpeicherung {
public:
    // `stellvertreterFormen` (not owned): the school forms' presets whose deputies join the parent bodies of the
    // running year's branches of that form with this save (empty: none); `user` (not owned) is told of a deputy
    // already in a parent body.
    TSchuleSpeicherung(TSchule& schule, QList<TSchulformVorgaben*> stellvertreterFormen, IUserInteraction& user);

    // Saves the school, then joins the deputies in memory and saves every changed branch of the running year in
    // order, also those an earlier run left unsaved. A failure of the school's own save raises (nothing is stored
    // then); the first refused branch ends the run: the outcome names the school and the branches stored and those
    // that are not, which stay changed for the next save.
    TSpeicherErgebnis Ausfuehren();

    // Whether a branch of the running year that is read still has changes to write.
    static bool HatOffeneSchritte();

private:
    void StellvertreterUebernehmen();

    TSchule& FSchule;
    QList<TSchulformVorgaben*> FStellvertreterFormen;
    IUserInteraction& FUser;
};
