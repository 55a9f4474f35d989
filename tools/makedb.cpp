// Placeholder until the delivered files are generated.
#include <QFile>
int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    for (const char* n : {"data.dat", "docs.dat", "klas.dat"}) {
        QFile f(QString::fromLocal8Bit(argv[2]) + "/" + n);
        f.open(QIODevice::WriteOnly);
    }
    return 0;
}
