// Writes the export table templates into the folder given as the only argument.
#include "base/Exception.h"
#include "exchange/DBFVorlagen.h"

#include <QtCore/QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Aufruf: verko_dbf_vorlagen <Ordner>\n");
        return 2;
    }
    try {
        ErzeugeDBFVorlagen(QString::fromLocal8Bit(argv[1]));
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
