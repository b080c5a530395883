#pragma once
// tblFilter: row access to table `filter`, the stored filter definitions (Bezeichnung, the name shown to the
// user, and Text, the definition as the table stores it). Its users open it (which connects the module's session
// when it is closed) and close it, and the session, again. The rows are read at Open in the order of their
// identifiers; writes go to the table at once.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <vector>

class TReportConnection;

class TFilterTabelle {
public:
    explicit TFilterTabelle(TReportConnection& connection) : FConnection(connection) {}

    void Open();
    void Close();
    bool Active() const { return FActive; }

    int RecordCount() const { return int(FRows.size()); }
    bool Eof() const { return FRow >= int(FRows.size()); }
    void First() { FRow = 0; }
    void Next();
    // Makes the first row whose Bezeichnung equals the name (exactly) the current one; false leaves the current
    // row as it was.
    bool Locate(const QString& bezeichnung);
    QStringList Bezeichnungen() const;

    // The current row; Exception when the table is closed or has no current row.
    QString Bezeichnung() const;
    QString Text() const;
    void SetText(const QString& text);
    // Renames the current row and sets its text in one statement; Exception when the row is gone from the table.
    void SetBezeichnungUndText(const QString& bezeichnung, const QString& text);
    // Reads the rows again, for changes other users made; the current row is the first.
    void Refresh() { Open(); }
    // A new row, which becomes the current one.
    void Append(const QString& bezeichnung, const QString& text);
    // Deletes the current row; the next one becomes current.
    void Delete();

private:
    struct TRow {
        qint64 Id = 0;
        QString Bezeichnung;
        QString Text;
    };
    void CheckActive() const;
    const TRow& Current() const;

    TReportConnection& FConnection;
    std::vector<TRow> FRows;
    int FRow = 0;
    bool FActive = false;
};
