// A window that drags the files named on its command line (text/uri-list) when pressed, for driving real drops.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

const char Title[] = "VESKA drag source";

// A press starts the drag at once, so that a scripted pointer needs no drag distance; how the
// drag ended goes to standard output for the script that drives it.
class DragSource : public QLabel {
public:
    explicit DragSource(const QList<QUrl>& files) : files_(files)
    {
        setText(QString("Drag %1 file(s) from here").arg(files.size()));
        setAlignment(Qt::AlignCenter);
        setWindowTitle(Title);
        resize(220, 120);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* data = new QMimeData;
        data->setUrls(files_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        Qt::DropAction result = drag->exec(Qt::CopyAction);
        std::printf("drag ended: %s\n", result == Qt::IgnoreAction ? "refused" : "dropped");
        std::fflush(stdout);
    }

private:
    QList<QUrl> files_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> files;
    for (int i = 1; i < argc; ++i)
        files << QUrl::fromLocalFile(QFileInfo(QString::fromLocal8Bit(argv[i])).absoluteFilePath());
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: %s file...\n", argv[0]);
        return 2;
    }
    DragSource source(files);
    source.show();
    return app.exec();
}
