// The main of a fuzz target built without libFuzzer: runs the entry point once on every file of the files and folders
// named on the command line (folders in name order, not recursive) and reports how many it ran. A failure is whatever
// the entry point or a sanitiser does with a bad input (a crash, an abort, a sanitiser report); the run itself ends
// with 0, or 2 when a path cannot be read.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool RunFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "Running %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(path);
        if (info.isDir()) {
            const QStringList names = QDir(path).entryList(QDir::Files, QDir::Name);
            for (const QString& name : names) {
                if (!RunFile(QDir(path).filePath(name)))
                    return 2;
                ++runs;
            }
        } else {
            if (!RunFile(path))
                return 2;
            ++runs;
        }
    }
    std::fprintf(stderr, "Ran %d inputs\n", runs);
    return 0;
}
