#pragma once
// The pages of the list report: the geometry of a page set (tWinRecord), the paint objects of a page in layout
// units (tPaintText, tPaintLine in tPaintList), one page (tSeite) and the page set (tSeiten). Layout units are
// device pixels of the target: the screen for the preview, the printer for printing. Painting a page writes it
// into the page model (PageModel.h) at the page's scale (`Faktor`); TPagePainter draws that.
#include "reports/PageModel.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <functional>
#include <memory>
#include <vector>

class ITextMessung;
class QObject;
class TReportDrucker;
class tFreierReport;
class tSeiten;

// v rounded to the nearest integer, an exact half to the even neighbour.
int rnd(double v);

struct tWinRecord {
    int Left = 1;
    int Top = 1;
    int Width = 300;
    int Height = 400;
    int SeitenBreite = 0;
    int SeitenHoehe = 0;
    double Faktor = 1;
    int dpi = 96;
    int PrinterDPI = 600;
    int cm = 0;
    int AbstandOben = 2;
    int AbstandLinks = 2;
    int SpaltenAbstand = 0;
    int ZeilenAbstand = 0;
    int TextSize = 10;
    int HeaderSize = -1; // marks the bold column headers
    int SeitenAbstand = 15;
    bool PageFit = false; // false: the page height fits the window; true: its width
    std::vector<int> fColWidth;

    // percent of the page height, truncated.
    int yProz(int percent) const { return int(double(SeitenHoehe) * percent / 100); }
    // cm and the gaps for a target of this resolution.
    void SetAufloesung(int resolution);
    // The right end of texts and rules on the page.
    int RechterRand() const { return SeitenBreite - rnd(cm * AbstandLinks * Faktor); }
};

class tPaintOBJ {
public:
    tPaintOBJ(const tWinRecord& rec, int x, int y) : fx(x), fy(y), fRec(rec) {}
    virtual ~tPaintOBJ() = default;
    virtual void Paint(TPage& canvas) const = 0;
    int Realx() const;
    int Realy() const;

    int fx;
    int fy;

protected:
    const tWinRecord& fRec;
};

enum class tAlign { Links, Rechts };
struct tFontStyle {
    bool Bold = false;
    bool Italic = false;
};

class tPaintText : public tPaintOBJ {
public:
    tPaintText(const tWinRecord& rec, int x, int y, QString text, int fontSize, tAlign align, tFontStyle style)
        : tPaintOBJ(rec, x, y), fText(std::move(text)), fFontSize(fontSize), fAlign(align), fFontStyle(style) {}
    void Paint(TPage& canvas) const override;

    QString fText;
    int fFontSize;
    tAlign fAlign;
    tFontStyle fFontStyle;
};

// A horizontal rule across the page at fy.
class tPaintLine : public tPaintOBJ {
public:
    tPaintLine(const tWinRecord& rec, int y) : tPaintOBJ(rec, 0, y) {}
    void Paint(TPage& canvas) const override;
};

class tPaintList {
public:
    explicit tPaintList(const tWinRecord& rec) : fRec(rec) {}
    tPaintText& AddText(int x, int y, const QString& text, int fontSize, tAlign align, tFontStyle style);
    tPaintLine& AddLine(int y);
    void Paint(TPage& canvas) const;
    int Count() const { return int(FItems.size()); }
    const tPaintOBJ& Item(int index) const { return *FItems.at(std::size_t(index)); }

private:
    const tWinRecord& fRec;
    std::vector<std::unique_ptr<tPaintOBJ>> FItems;
};

class tSeite {
public:
    tSeite(tSeiten& parent, int index);

    void CalcAbmessungen();
    // The page as the page model holds it; in the preview a white page with a frame under it.
    void Paint(TPage& canvas) const;
    void AddText(int x, int y, const QString& text, int size);
    void AddText(int y, int size, const QString& text, tAlign align, tFontStyle style);
    void AddLine(int y);
    void SetColText(int column, const QString& text);
    void SetColHeaderText(int column, const QString& text);
    void Writeln() { ++fZeile; }
    int GetAktZeile() const;
    // The x of a column: the widths of the columns before it, each with the gap.
    int ColX(int column) const;

    const tPaintList& pl() const { return FPaintList; }
    // In the preview, where its paint box lies on the scroll box; empty when printing.
    QRect pb;
    int fZeile = 0;
    int fix;
    int fSeitenZahlZeile = 0;

private:
    tSeiten& fParent;
    tPaintList FPaintList;
};

// The preview window as the page set sees it (TFormPreview, or a test's stand-in).
class IFreierReportVorschau {
public:
    virtual ~IFreierReportVorschau() = default;
    virtual int ClientWidth() const = 0;
    // The client height without the tool bar.
    virtual int ClientHeight() const = 0;
    virtual int ScreenDpi() const = 0;
    // Where the pages measure their texts (the screen).
    virtual const ITextMessung& Canvas() const = 0;
    // The wait state: pages hidden and the wait label in front.
    virtual void BeginnUpdate() = 0;
    virtual void EndUpdate() = 0;
    // The pages or their geometry changed: place the paint boxes anew and repaint.
    virtual void SeitenGeaendert() = 0;
    virtual void ShowModal() = 0;
};

// Makes the preview window of a report; the widget layer installs it (InstallFormPreview).
using TFreierReportVorschauFactory =
    std::function<std::unique_ptr<IFreierReportVorschau>(tFreierReport& report, tSeiten& seiten, QObject* owner)>;
void SetFreierReportVorschauFactory(TFreierReportVorschauFactory factory);

class tSeiten {
public:
    // preview: the pages lie in a preview window, made for owner (the application's main window); else they are
    // laid out for the printer.
    tSeiten(tFreierReport& report, bool preview, QObject* owner, TReportDrucker& drucker);
    ~tSeiten();

    tSeite& NeueSeite();
    void Clear();
    int Count() const { return int(FSeiten.size()); }
    tSeite& GetSeite(int index) { return *FSeiten.at(std::size_t(index)); }
    const tSeite& GetSeite(int index) const { return *FSeiten.at(std::size_t(index)); }
    // Every page in the page model, at the current geometry.
    TPageModel Paint() const;
    // Starts a print job on the printer, paints every page and ends the job, also after an error.
    void Drucken(const QString& title);
    void BeginnUpdate();
    void EndUpdate();
    void UpdateEigenschaften();

    // Where texts are measured: the preview's screen or the printer.
    const ITextMessung& Canvas() const;
    tWinRecord& fRec() { return *FRec; }
    const tWinRecord& fRec() const { return *FRec; }
    bool fPreview() const { return FPreview; }
    IFreierReportVorschau* fForm() const { return FForm.get(); }
    TReportDrucker& Drucker() const { return FDrucker; }

private:
    std::vector<std::unique_ptr<tSeite>> FSeiten;
    std::unique_ptr<tWinRecord> FRec;
    bool FPreview;
    TReportDrucker& FDrucker;
    std::unique_ptr<IFreierReportVorschau> FForm;
};
