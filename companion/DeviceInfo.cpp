#include "companion/DeviceInfo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

namespace zorvu {

namespace {

QByteArray FirstLine(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readLine(256).trimmed();
}

}  // namespace

DeviceValues ReadDeviceValues()
{
    DeviceValues v;
    const QString name = QLocale::system().name();  // "de_DE"
    const int cut = name.indexOf(QLatin1Char('_'));
    v.country = cut >= 0 ? name.mid(cut + 1, 2) : QStringLiteral("US");
    const QByteArray model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    v.model = model.isEmpty() ? QSysInfo::productType() : QString::fromLatin1(model);
    v.firmware = QSysInfo::kernelVersion();
    // Fifteen decimal digits, like a phone's IMEI, made from a hash of the
    // machine id with the service's name.
    const QByteArray hash = QCryptographicHash::hash(FirstLine("/etc/machine-id") + "zorvu", QCryptographicHash::Sha1);
    QString digits;
    for (int i = 0; i < 15; ++i)
        digits += QChar('0' + static_cast<unsigned char>(hash[i]) % 10);
    v.imei = digits;
    return v;
}

}  // namespace zorvu
