#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream(stdout) << QStringLiteral(
        "Mossleaf: 저장소와 편집기 부품이 빌드되었습니다. 메인 창은 아직 없습니다.\n");
    return 0;
}
