#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The cipher's own check of a page, made on the page's bytes as they lie in
// the file: every page of an encrypted file carries a code made from its
// encrypted bytes, its number and a key derived from the password, so a page
// that changed by a single bit since it was written no longer matches it.
// This is the check the cipher makes when it reads a page, without the
// decryption and without the database reading the page: a back-up checks
// each piece it copies, and an open that fails checks the file with it.
class PageCheck
{
public:
    // How the file's pages are encrypted, as the connection that opened it
    // says (Database::cipherSettings).
    struct Cipher
    {
        int pageSize = 0;
        int kdfIterations = 0;
        int hmacIterations = 0;
        unsigned char hmacSaltMask = 0;
        // The page number enters the code little-endian (the cipher's
        // default), else big-endian.
        bool numberLittleEndian = true;
        bool usesHmac = false;
    };

    // The check of a file whose first bytes are `firstBytes` (at least its
    // salt) under `password`; none when the cipher's settings are not ones
    // it knows how to check (the caller then reads the pages instead).
    static std::optional<PageCheck> make(const Cipher &cipher, const QByteArray &password,
                                         const QByteArray &firstBytes);

    PageCheck(PageCheck &&) noexcept;
    PageCheck &operator=(PageCheck &&) noexcept;
    ~PageCheck();

    int pageSize() const;
    // Whether page `number` (from 1) matches its code; `page` holds
    // pageSize() bytes.
    bool holds(const char *page, qint64 number) const;
    // The page SQLite keeps free of data in a file over 1 GiB (the one that
    // holds the file's lock byte): it is never written, so never checked.
    bool isLockPage(qint64 number) const;

    // Whether a page's bytes are all zero: a page the file never wrote.
    // SQLite leaves a page it freed unwritten, and where the file then grew
    // over it the page reads as zeros, which no code matches; it is damage
    // only where the database uses the page (FreePages).
    static bool unwritten(const char *page, int size);

    // The pages the database does not use, as the file itself says: the
    // pages on its free list (its first page's header names the first trunk
    // page, each trunk the next and the free pages it lists) and those past
    // the size its header gives. Read only where a page failed for being
    // unwritten, so a check reads nothing more of a sound file.
    class FreePages
    {
    public:
        // Whether page `number` is free; nothing is, where the first page
        // or a trunk page did not hold with the key, so that a page there
        // is named as damage rather than passed.
        bool holds(qint64 number) const;

    private:
        friend class PageCheck;
        qint64 m_used = 0; // 0: nothing is known
        std::vector<quint32> m_free; // in order
    };
    // Reads a page of the file as it lies there into `page` (pageSize()
    // bytes); false where it cannot.
    using PageReader = std::function<bool(qint64 number, char *page)>;
    FreePages freePages(const PageReader &read) const;

    // What a whole file says under the check, read from the disk a piece at
    // a time; an unwritten page that is free passes.
    struct FileCheck
    {
        qint64 pages = 0;
        qint64 failed = 0;
        qint64 firstFailed = 0; // 0: none
        bool read = true;       // false: the file could not be read
    };
    FileCheck file(const QString &path) const;

    // The words for a file in which `failed` of `pages` pages failed, the
    // first of them `first`: "page 7 of its 40 fails the cipher's check".
    static QString failedPages(qint64 failed, qint64 first, qint64 pages);

private:
    // The page's bytes decrypted into `plain` (pageSize() bytes; the salt's
    // place on the first page left as it is), where the page holds.
    bool decrypt(const char *page, qint64 number, char *plain) const;

    struct Keys;
    explicit PageCheck(std::unique_ptr<Keys> keys);
    std::unique_ptr<Keys> m_keys;
};
