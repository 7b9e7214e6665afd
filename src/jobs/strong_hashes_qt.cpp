#include "jobs/strong_hashes.h"

#include <QCryptographicHash>

struct StrongHashes::State {
    QCryptographicHash md5{QCryptographicHash::Md5};
    QCryptographicHash sha1{QCryptographicHash::Sha1};
    QCryptographicHash sha256{QCryptographicHash::Sha256};
};

StrongHashes::StrongHashes() : state_(std::make_unique<State>()) {}
StrongHashes::~StrongHashes() = default;

// Qt's hashes keep nothing per thread.
void StrongHashes::release_thread_state() {}

void StrongHashes::add(const uint8_t *data, size_t length)
{
    // QCryptographicHash takes an int length; a job's pieces are banks.
    const char *bytes = reinterpret_cast<const char *>(data);
    state_->md5.addData(bytes, int(length));
    state_->sha1.addData(bytes, int(length));
    state_->sha256.addData(bytes, int(length));
}

StrongHashHex StrongHashes::result() const
{
    // result() finishes a copy of the running state, so adding may go on.
    return {QString::fromLatin1(state_->md5.result().toHex()), QString::fromLatin1(state_->sha1.result().toHex()),
            QString::fromLatin1(state_->sha256.result().toHex())};
}
