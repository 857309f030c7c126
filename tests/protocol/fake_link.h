#pragma once

#include "morvik_link.h"
#include "morvik_protocol.h"

#include <QQueue>

// A link whose readyRead notifications are made by the test: each delivered chunk is read
// whole by one on_ready call, as a datagram or one burst of serial bytes would be.
class FakeLink final : public MorvikLink {
public:
    explicit FakeLink(morvik_Protocol& protocol)
        : protocol_(protocol) {
        protocol_.setLink(this);
    }
    ~FakeLink() override { protocol_.setLink(nullptr); }

    qint64 bytesAvailable() const override { return chunks_.isEmpty() ? 0 : chunks_.head().size(); }
    QByteArray read(qint64 maxBytes) override {
        if (chunks_.isEmpty())
            return {};
        if (chunks_.head().size() <= maxBytes)
            return chunks_.dequeue();
        const QByteArray part = chunks_.head().left(int(maxBytes));
        chunks_.head().remove(0, int(maxBytes));
        return part;
    }

    void deliver(const QByteArray& chunk) {
        chunks_.enqueue(chunk);
        protocol_.on_ready();
    }

private:
    morvik_Protocol& protocol_;
    QQueue<QByteArray> chunks_;
};
