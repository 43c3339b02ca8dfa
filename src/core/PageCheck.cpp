#include "core/PageCheck.h"

#include <QFile>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The cipher's layout of a page: the encrypted bytes, then its initial
// vector and its code, the two padded to whole blocks of the cipher at the
// page's end. The first page begins with the salt, in the clear.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr int kCodeBytes = 20; // SHA-1
constexpr int kBlockBytes = 16;
constexpr int kReserved = (kIvBytes + kCodeBytes + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
// SQLite's lock byte, whose page no database ever writes.
constexpr qint64 kLockByte = 0x40000000;
// How much of a file is read at a time when a whole file is checked.
constexpr qint64 kReadPiece = 4 * 1024 * 1024;

} // namespace

struct PageCheck::Keys
{
    int pageSize = 0;
    bool littleEndian = true;
    EVP_MAC *mac = nullptr;
    EVP_MAC_CTX *code = nullptr;
    // The key the pages are encrypted with, kept to read the few pages that
    // say which pages are free.
    unsigned char pageKey[kKeyBytes] = {};

    ~Keys()
    {
        OPENSSL_cleanse(pageKey, sizeof pageKey);
        EVP_MAC_CTX_free(code);
        EVP_MAC_free(mac);
    }
};

PageCheck::PageCheck(std::unique_ptr<Keys> keys) : m_keys(std::move(keys)) {}
PageCheck::PageCheck(PageCheck &&) noexcept = default;
PageCheck &PageCheck::operator=(PageCheck &&) noexcept = default;
PageCheck::~PageCheck() = default;

std::optional<PageCheck> PageCheck::make(const Cipher &cipher, const QByteArray &password,
                                         const QByteArray &firstBytes)
{
    if (!cipher.usesHmac || cipher.pageSize < 512 || cipher.pageSize <= kReserved + kSaltBytes
        || cipher.kdfIterations <= 0 || cipher.hmacIterations <= 0
        || firstBytes.size() < kSaltBytes)
        return std::nullopt;
    // The page key from the password and the file's salt, and the key of
    // the codes from the page key and the salt masked, as the cipher
    // derives them.
    const QByteArray salt = firstBytes.left(kSaltBytes);
    QByteArray hmacSalt = salt;
    for (char &byte : hmacSalt)
        byte = char(byte ^ char(cipher.hmacSaltMask));
    unsigned char pageKey[kKeyBytes];
    unsigned char codeKey[kKeyBytes];
    const auto *saltBytes = reinterpret_cast<const unsigned char *>(salt.constData());
    const auto *hmacSaltBytes = reinterpret_cast<const unsigned char *>(hmacSalt.constData());
    const bool derived =
        PKCS5_PBKDF2_HMAC_SHA1(password.constData(), int(password.size()), saltBytes,
                               kSaltBytes, cipher.kdfIterations, kKeyBytes, pageKey)
            == 1
        && PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char *>(pageKey), kKeyBytes,
                                  hmacSaltBytes, kSaltBytes, cipher.hmacIterations, kKeyBytes,
                                  codeKey)
            == 1;
    auto keys = std::make_unique<Keys>();
    std::memcpy(keys->pageKey, pageKey, sizeof pageKey);
    OPENSSL_cleanse(pageKey, sizeof pageKey);
    if (!derived)
        return std::nullopt;

    keys->pageSize = cipher.pageSize;
    keys->littleEndian = cipher.numberLittleEndian;
    keys->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    keys->code = keys->mac ? EVP_MAC_CTX_new(keys->mac) : nullptr;
    char digest[] = "SHA1";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    const bool ready = keys->code && EVP_MAC_init(keys->code, codeKey, kKeyBytes, params) == 1;
    OPENSSL_cleanse(codeKey, sizeof codeKey);
    if (!ready)
        return std::nullopt;
    return PageCheck(std::move(keys));
}

int PageCheck::pageSize() const
{
    return m_keys->pageSize;
}

bool PageCheck::isLockPage(qint64 number) const
{
    return number == kLockByte / m_keys->pageSize + 1;
}

bool PageCheck::holds(const char *page, qint64 number) const
{
    const int size = m_keys->pageSize;
    const int from = number == 1 ? kSaltBytes : 0;
    // The code covers the encrypted bytes and the initial vector, then the
    // page's number.
    const int covered = size - kReserved + kIvBytes - from;
    unsigned char pageNumber[4];
    const auto n = quint32(number);
    for (int i = 0; i < 4; ++i)
        pageNumber[m_keys->littleEndian ? i : 3 - i] = (unsigned char)(n >> (8 * i));
    unsigned char code[EVP_MAX_MD_SIZE];
    size_t codeSize = 0;
    EVP_MAC_CTX *mac = m_keys->code;
    if (EVP_MAC_init(mac, nullptr, 0, nullptr) != 1
        || EVP_MAC_update(mac, reinterpret_cast<const unsigned char *>(page + from),
                          size_t(covered))
            != 1
        || EVP_MAC_update(mac, pageNumber, sizeof pageNumber) != 1
        || EVP_MAC_final(mac, code, &codeSize, sizeof code) != 1 || codeSize != kCodeBytes)
        return false;
    return CRYPTO_memcmp(code, page + size - kReserved + kIvBytes, kCodeBytes) == 0;
}

bool PageCheck::unwritten(const char *page, int size)
{
    return size > 0 && page[0] == 0 && std::memcmp(page, page + 1, size_t(size) - 1) == 0;
}

bool PageCheck::decrypt(const char *page, qint64 number, char *plain) const
{
    if (!holds(page, number))
        return false;
    const int size = m_keys->pageSize;
    const int from = number == 1 ? kSaltBytes : 0;
    const int length = size - kReserved - from;
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    int out = 0;
    int last = 0;
    const bool done = cipher
        && EVP_DecryptInit_ex(cipher, EVP_aes_256_cbc(), nullptr, m_keys->pageKey,
                              reinterpret_cast<const unsigned char *>(page + size - kReserved))
            == 1
        && EVP_CIPHER_CTX_set_padding(cipher, 0) == 1
        && EVP_DecryptUpdate(cipher, reinterpret_cast<unsigned char *>(plain + from), &out,
                             reinterpret_cast<const unsigned char *>(page + from), length)
            == 1
        && EVP_DecryptFinal_ex(cipher, reinterpret_cast<unsigned char *>(plain + from + out),
                               &last)
            == 1
        && out + last == length;
    EVP_CIPHER_CTX_free(cipher);
    return done;
}

namespace {

quint32 bigEndian(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

} // namespace

bool PageCheck::FreePages::holds(qint64 number) const
{
    if (m_used == 0)
        return false;
    return number > m_used
        || std::binary_search(m_free.begin(), m_free.end(), quint32(number));
}

PageCheck::FreePages PageCheck::freePages(const PageReader &read) const
{
    // The header's fields, at their places on the first page: the bytes a
    // page keeps for the cipher, the change counter, the size in pages, the
    // first trunk page, the count of free pages and the counter the size is
    // valid for.
    const int size = m_keys->pageSize;
    std::vector<char> page(size_t(size), 0);
    std::vector<char> plain(size_t(size), 0);
    FreePages none;
    if (!read(1, page.data()) || !decrypt(page.data(), 1, plain.data()))
        return none;
    const char *header = plain.data();
    const int usable = size - (unsigned char)header[20];
    // The size the header gives counts only where it was written by the
    // change it belongs to; else the database reaches to the file's end.
    const quint32 counted = bigEndian(header + 28);
    const bool counts = counted > 0 && bigEndian(header + 24) == bigEndian(header + 92);
    const qint64 used = counts ? qint64(counted) : std::numeric_limits<qint64>::max();
    const qint64 freeCount = bigEndian(header + 36);
    if (usable < kReserved || freeCount >= used)
        return none;

    FreePages found;
    found.m_free.reserve(size_t(freeCount));
    const qint64 perTrunk = usable / 4 - 2;
    qint64 trunk = bigEndian(header + 32);
    // Each trunk is a free page too; a list longer than the count, or a
    // trunk outside the database, is not the file's list.
    while (trunk != 0) {
        if (trunk < 2 || trunk > used || qint64(found.m_free.size()) >= freeCount
            || !read(trunk, page.data()) || !decrypt(page.data(), trunk, plain.data()))
            return none;
        found.m_free.push_back(quint32(trunk));
        const qint64 leaves = bigEndian(plain.data() + 4);
        if (leaves > perTrunk || qint64(found.m_free.size()) + leaves > freeCount)
            return none;
        for (qint64 i = 0; i < leaves; ++i)
            found.m_free.push_back(bigEndian(plain.data() + 8 + 4 * i));
        trunk = bigEndian(plain.data());
    }
    std::sort(found.m_free.begin(), found.m_free.end());
    found.m_used = used;
    return found;
}

PageCheck::FileCheck PageCheck::file(const QString &path) const
{
    FileCheck check;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        check.read = false;
        return check;
    }
    const int size = m_keys->pageSize;
    const qint64 piece = kReadPiece / size * size;
    std::vector<char> buffer(static_cast<size_t>(piece));
    qint64 number = 0;
    // The failed pages that were never written, told from damage once the
    // file says which pages are free.
    std::vector<qint64> unwrittenPages;
    for (;;) {
        const qint64 got = in.read(buffer.data(), piece);
        if (got < 0) {
            check.read = false;
            return check;
        }
        for (qint64 at = 0; at + size <= got; at += size) {
            ++number;
            if (isLockPage(number) || holds(buffer.data() + at, number))
                continue;
            if (number > 1 && unwritten(buffer.data() + at, size)) {
                unwrittenPages.push_back(number);
                continue;
            }
            if (check.failed++ == 0)
                check.firstFailed = number;
        }
        if (got < piece)
            break;
    }
    check.pages = number;
    if (unwrittenPages.empty())
        return check;
    const FreePages free = freePages([&in, size](qint64 page, char *bytes) {
        return in.seek((page - 1) * size) && in.read(bytes, size) == size;
    });
    for (const qint64 page : unwrittenPages) {
        if (free.holds(page))
            continue;
        ++check.failed;
        if (check.firstFailed == 0 || page < check.firstFailed)
            check.firstFailed = page;
    }
    return check;
}

QString PageCheck::failedPages(qint64 failed, qint64 first, qint64 pages)
{
    if (failed <= 1)
        return QStringLiteral("page %1 of its %2 fails the cipher's check").arg(first).arg(pages);
    return QStringLiteral("%1 of its %2 pages fail the cipher's check, the first page %3")
        .arg(failed)
        .arg(pages)
        .arg(first);
}
