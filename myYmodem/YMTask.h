#pragma once

#include <QString>

// Where a transfer stands. The sender records its statistics in a task but does not advance it.
enum class TaskState { ERROR = -99, ABORTED = -1, PREPARED = 0, RUNNING = 1, FINISHED = 2 };

// The statistics of one file sent.
class SendTask {
public:
    void set_task_name(const QString& name) { _task_name = name; }
    // Also derives the number of 1 KiB blocks and the length of the last one.
    void set_task_size(qint64 size);

    void inc_sent_packets() { ++_sent_packets; }
    void inc_missing_sent_packets() { ++_missing_sent_packets; }
    void inc_valid_sent_packets() { ++_valid_sent_packets; }
    void add_valid_sent_bytes(qint64 count) { _valid_sent_bytes += count; }

    TaskState state() const { return _state; }
    QString name() const { return _task_name; }
    qint64 size() const { return _task_size; }
    qint64 packets() const { return _task_packets; }
    qint64 last_valid_packets_size() const { return _last_valid_packets_size; }
    qint64 sent_packets() const { return _sent_packets; }
    qint64 missing_sent_packets() const { return _missing_sent_packets; }
    qint64 get_valid_sent_packets() const { return _valid_sent_packets; }
    qint64 get_valid_sent_bytes() const { return _valid_sent_bytes; }

private:
    TaskState _state = TaskState::PREPARED;
    QString _task_name;
    qint64 _task_size = 0;
    qint64 _task_packets = 0;
    qint64 _last_valid_packets_size = 0;
    qint64 _sent_packets = 0;         // block 0, every data block sent (repeats too), final block 0
    qint64 _missing_sent_packets = 0; // NAKs for data blocks
    qint64 _valid_sent_packets = 0;   // data blocks acknowledged
    qint64 _valid_sent_bytes = 0;     // file bytes in them, padding not counted
};

// The statistics of one file received: the receiving twin of SendTask.
class ReceiveTask {
public:
    void set_task_name(const QString& name) { _task_name = name; }
    void set_task_size(qint64 size);

    void inc_received_packets() { ++_received_packets; }
    void inc_missing_received_packets() { ++_missing_received_packets; }
    void inc_valid_received_packets() { ++_valid_received_packets; }
    void add_valid_received_bytes(qint64 count) { _valid_received_bytes += count; }

    TaskState state() const { return _state; }
    QString get_task_name() const { return _task_name; }
    qint64 get_task_size() const { return _task_size; }
    qint64 get_task_packets() const { return _task_packets; }
    qint64 get_last_valid_packet_size() const { return _last_valid_packets_size; }
    qint64 get_received_packets() const { return _received_packets; }
    qint64 get_missing_received_packets() const { return _missing_received_packets; }
    qint64 get_valid_received_packets() const { return _valid_received_packets; }
    qint64 get_valid_received_bytes() const { return _valid_received_bytes; }

private:
    TaskState _state = TaskState::PREPARED;
    QString _task_name;
    qint64 _task_size = 0;
    qint64 _task_packets = 0;
    qint64 _last_valid_packets_size = 0;
    qint64 _received_packets = 0;
    qint64 _missing_received_packets = 0;
    qint64 _valid_received_packets = 0;
    qint64 _valid_received_bytes = 0;
};
