/*
 * Runs the remote-control server. start prepares or checks the folder, clears a stale socket and
 * listens. accept admits only peers of the same user id, up to the client limit. received parses
 * each line and dispatches it through a method table that the constructor fills from the server's
 * own control methods and from the helper groups. Control ownership lives in the shared context:
 * take, release and giveControlToWindow change it, emit ownerChanged and have the subscriptions
 * announce the change. When a connection ends, gone clears that client from the operations,
 * project methods and subscriptions, and returns control to the window if that client held it.
 */
#include "remoteserver.h"

#include "axisreport.h"
#include "params.h"
#include "remotetexts.h"

#include <QFile>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

namespace orvane::remote {
namespace {

// Upper bound passed to Params::text for control.take's note, the note that later appears in
// refusals naming the holder.
constexpr qsizetype kLongestNote = 200;

// Picks the refusal text for a socket someone else holds. kUnknownProcess (a listener that
// answered but whose pid could not be read, or one whose queue is full) gets the text without a
// process number; any other value is the listener's pid and fills %2.
QString inUse(const QString& socketPath, qint64 listener, bool english)
{
    if (listener == kUnknownProcess)
        return texts::kSocketTaken.in(english).arg(socketPath);
    return texts::kSocketInUse.in(english).arg(socketPath).arg(listener);
}

} // namespace

// Each helper group takes the shared context by reference, and later groups also take earlier
// ones: the project methods take the subscriptions and the dry run takes the project methods. The
// header declares the members in this order, so each is built before it is handed on. The
// context's client lookup goes through clientOf, so the helpers never reach a closed connection.
RemoteServer::RemoteServer(RemoteDevice& device, RemoteProject& project, const PositionTrust& trust, QObject* parent)
    : QObject(parent),
      m_context{device, project, trust, {}, [this](int id) { return clientOf(id); }, nullptr},
      m_operations(m_context),
      m_subscriptions(m_context, m_operations),
      m_axisMethods(m_context, m_operations),
      m_projectMethods(m_context, m_operations, m_subscriptions),
      m_dryRunMethods(m_context, m_operations, m_projectMethods),
      m_stationMethods(m_context, m_operations)
{
    // Wraps a member handler into the table's handler form by capturing this, so the table must
    // not outlive the server.
    const auto bind = [this](void (RemoteServer::*handler)(Call&)) {
        return [this, handler](Call& call) { (this->*handler)(call); };
    };
    // The table's order is the order of hello's capabilities; lookup in received takes the first
    // entry whose name matches.
    addMethods({
        {QStringLiteral("hello"), Access::Anyone, bind(&RemoteServer::hello)},
        {QStringLiteral("control.take"), Access::Anyone, bind(&RemoteServer::take)},
        {QStringLiteral("control.release"), Access::Anyone, bind(&RemoteServer::release)},
        {QStringLiteral("control.state"), Access::Anyone, bind(&RemoteServer::state)},
    });
    addMethods(m_axisMethods.methods());
    addMethods(m_operations.methods());
    addMethods(m_projectMethods.methods());
    addMethods(m_subscriptions.methods());
    // The dry-run group hears of every owner change, but its methods join the table only when
    // setDryRun is called, after all of these.
    connect(this, &RemoteServer::ownerChanged, &m_dryRunMethods, &DryRunMethods::ownerChanged);
    addMethods(m_stationMethods.methods());
}

RemoteServer::~RemoteServer() { stop(); }

void RemoteServer::addMethods(std::vector<Method> methods)
{
    for (Method& method : methods)
        m_methods.push_back(std::move(method));
}

QStringList RemoteServer::methodNames() const
{
    QStringList names;
    for (const Method& method : m_methods)
        names << method.name;
    return names;
}

// A connection that is still in the map but no longer open counts as absent, so replies and
// notices to it are dropped until gone removes it.
ClientConnection* RemoteServer::clientOf(int id) const
{
    const auto found = m_clients.find(id);
    return found == m_clients.end() || !found->second->open() ? nullptr : found->second;
}

// ------------------------------------------------------------- listening

RemoteServer::Started RemoteServer::start(const SocketPlace& place)
{
    // When already listening, start reports success whatever place is given, and the current
    // socket stays in use.
    const bool english = m_context.english();
    if (listening())
        return {true, {}};
    const auto refuse = [&](const RemoteText& why) {
        return Started{false, texts::kFolderRefused.in(english).arg(place.folder, why.in(english))};
    };
    // A folder of the server's own (ownFolder) is created or tightened to the user alone; a folder
    // named by the caller is only checked to exist and be a folder.
    switch (place.ownFolder ? prepareFolder(place.folder, getuid()) : existingFolder(place.folder)) {
    case FolderProblem::OtherUser:
        return refuse(texts::kFolderOfOtherUser);
    case FolderProblem::NotFolder:
        return refuse(texts::kFolderNotFolder);
    case FolderProblem::CannotMake:
        return refuse(texts::kFolderNotMade);
    case FolderProblem::Missing:
        return refuse(texts::kFolderMissing);
    case FolderProblem::None:
        break;
    }
    // An existing socket file that nobody answers on is removed so that listen can bind. One with
    // a live listener is left alone and refused.
    if (QFile::exists(place.socketPath)) {
        if (const auto other = listeningProcess(place.socketPath))
            return {false, inUse(place.socketPath, *other, english)};
        QFile::remove(place.socketPath); // left behind by a program that ended without removing it
    }
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::NoOptions);
    if (!server->listen(place.socketPath)) {
        const QString why = server->errorString();
        delete server;
        // Listen can also fail because another program bound the path in the meantime; probing
        // again names that program instead of showing the bare socket error.
        if (const auto other = listeningProcess(place.socketPath))
            return {false, inUse(place.socketPath, *other, english)};
        return {false, texts::kCannotListen.in(english).arg(place.socketPath, why)};
    }
    // Only the user may reach the socket; the folder around it already says so.
    ::chmod(QFile::encodeName(place.socketPath).constData(), S_IRUSR | S_IWUSR);
    // m_place is set only on success, so socketPath keeps the last working place after a failed
    // start.
    m_server = server;
    m_place = place;
    connect(m_server, &QLocalServer::newConnection, this, &RemoteServer::accept);
    emit listeningChanged(true);
    return {true, {}};
}

void RemoteServer::stop()
{
    if (m_server == nullptr)
        return;
    // The ids are copied first because abort and gone can erase entries from m_clients while the
    // loop runs.
    for (int id : [this] {
             std::vector<int> ids;
             for (const auto& [id, client] : m_clients)
                 ids.push_back(id);
             return ids;
         }())
        if (ClientConnection* client = clientOf(id))
            client->abort();
        else
            gone(id); // ended already, its departure not yet announced
    // The listener is deleted later by the event loop. Nulling the pointer makes listening() false
    // at once and lets start run again.
    m_server->close();
    m_server->deleteLater();
    m_server = nullptr;
    emit listeningChanged(false);
}

bool RemoteServer::listening() const { return m_server != nullptr && m_server->isListening(); }

void RemoteServer::accept()
{
    // Drains every pending connection in one pass. A peer whose credentials cannot be read, or
    // whose user id differs from this process's, is aborted without an answer.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        const auto peer = peerCredentials(socket->socketDescriptor());
        if (!peer || peer->uid != getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Every admitted peer gets a fresh id, even one that is then refused for the limit.
        auto* client = new ClientConnection(m_nextClient++, socket, peer->pid, this);
        // Over the limit (e.g. 16 registered clients with the default limit), the new client is
        // told why and closed. It is never put in the map and no request signal is connected, so
        // it only deletes itself once gone.
        if (int(m_clients.size()) >= m_clientLimit) {
            client->closeAfter(errorLine(QJsonValue::Null,
                                         {ErrorCode::TooManyClients,
                                          texts::kTooManyClients.in(m_context.english()).arg(m_clientLimit),
                                          QStringLiteral("too-many-clients"),
                                          {}}));
            connect(client, &ClientConnection::gone, client, &QObject::deleteLater);
            continue;
        }
        m_clients.emplace(client->id(), client);
        connect(client, &ClientConnection::lineReceived, this, &RemoteServer::received);
        connect(client, &ClientConnection::lineTooLong, this, &RemoteServer::refuseOverlongLine);
        connect(client, &ClientConnection::gone, this, &RemoteServer::gone);
    }
}

void RemoteServer::gone(int id)
{
    // A late or repeated notice for an id already removed does nothing.
    const auto found = m_clients.find(id);
    if (found == m_clients.end())
        return;
    ClientConnection* client = found->second;
    // The entry is erased before the groups are told, so any notice they send to this id through
    // the context finds no client.
    m_clients.erase(found);
    m_operations.clientGone(id);
    m_projectMethods.clientGone(id);
    m_subscriptions.clientGone(id);
    // Control returns to the window, with the reason owner-gone, only if the departing client held
    // it.
    if (m_context.owner.ownedBy(id))
        giveControlToWindow(QStringLiteral("owner-gone"));
    client->deleteLater();
}

// -------------------------------------------------------------- requests

void RemoteServer::refuseOverlongLine(int id)
{
    // The error carries a null id because the overlong line was never parsed, and the connection
    // closes once the error is written.
    if (ClientConnection* client = clientOf(id))
        client->closeAfter(errorLine(
            QJsonValue::Null, {ErrorCode::LineTooLong,
                               texts::kLineTooLong.in(m_context.english()).arg(ClientConnection::kLineLimit),
                               QStringLiteral("line-too-long"),
                               {}}));
}

void RemoteServer::received(int id, const QByteArray& line)
{
    ClientConnection* client = clientOf(id);
    if (client == nullptr)
        return;
    const bool english = m_context.english();
    // A line that is not JSON, or not a request object, is answered with whatever id the parser
    // could recover, possibly null.
    auto parsed = parseRequest(line, english);
    if (auto* bad = std::get_if<BadRequest>(&parsed))
        return client->send(errorLine(bad->id, bad->error));
    const Request& request = std::get<Request>(parsed);
    Call call{Reply(client, request.id, request.notification), request.params, *client, english};
    // Checks run in this order: the method must exist, the client must have said hello (hello
    // itself excepted), and owner-only methods need control. An unknown method is therefore
    // reported even before hello.
    const auto method = std::find_if(m_methods.begin(), m_methods.end(),
                                     [&](const Method& m) { return m.name == request.method; });
    if (method == m_methods.end())
        return call.reply.error({ErrorCode::MethodNotFound, texts::kMethodNotFound.in(english).arg(request.method),
                                 QStringLiteral("method-not-found"), {}});
    if (!client->greeted() && method->name != u"hello")
        return call.reply.error({ErrorCode::HelloFirst, texts::kHelloFirst.in(english), QStringLiteral("hello-first"), {}});
    if (method->access == Access::Owner && !m_context.owner.ownedBy(id))
        return call.reply.error(notOwner(english));
    // The dry-run group may answer a request itself, and then the table's handler is not called.
    if (m_dryRunMethods.intercepted(*method, call))
        return;
    method->handler(call);
}

void RemoteServer::hello(Call& call)
{
    Params p(call.params, call.english);
    // A missing protocol, or one outside 0 to 1000000, fails in Params. A well-formed but
    // different version gets ProtocolVersion, with the server's own version in the error data.
    const auto protocol = p.whole("protocol", 0, 1000000);
    if (p.failed())
        return call.reply.error(p.error());
    if (*protocol != kProtocol)
        return call.reply.error({ErrorCode::ProtocolVersion,
                                 texts::kProtocolVersion.in(call.english).arg(kProtocol).arg(*protocol),
                                 QStringLiteral("protocol-version"),
                                 {{QStringLiteral("protocol"), kProtocol}}});
    // The client counts as greeted only after the version matches, so a refused hello leaves it
    // unable to call anything else.
    call.client.setGreeted();
    QJsonArray axes;
    // One description for each of the kAxisCount axes, in axis order.
    for (int i = 0; i < kAxisCount; ++i)
        axes.append(describeAxis(m_context.device, i));
    call.reply.result(QJsonObject{{QStringLiteral("program"), m_context.device.programVersion()},
                                  {QStringLiteral("component"), m_context.device.componentVersion()},
                                  {QStringLiteral("protocol"), kProtocol},
                                  {QStringLiteral("client"), call.client.id()},
                                  {QStringLiteral("axes"), axes},
                                  {QStringLiteral("capabilities"), QJsonArray::fromStringList(methodNames())}});
}

// --------------------------------------------------------------- control

void RemoteServer::take(Call& call)
{
    Params p(call.params, call.english);
    // The note is optional and defaults to empty; its length is capped by kLongestNote.
    const auto note = p.text("note", kLongestNote, QString());
    if (p.failed())
        return call.reply.error(p.error());
    // The holder is read before take, so that a refusal names who had control.
    const Owner before = m_context.owner.owner();
    const Refusal reconnecting = m_context.reconnecting();
    // Moving covers both an active operation and a busy device. The three hindrances let
    // ControlOwner choose which refusal applies.
    const ControlOwner::Hindrances hindrances{m_operations.active() || m_context.device.busy(),
                                              m_context.projectUnderWay(), bool(reconnecting)};
    switch (m_context.owner.take(call.client.id(), call.client.pid(), *note, hindrances)) {
    case TakeRefusal::OtherScript:
        return call.reply.error({ErrorCode::ControlUnavailable,
                                 texts::kScriptHasControl.in(call.english).arg(before.pid).arg(before.note),
                                 QStringLiteral("held-by-script"),
                                 {{QStringLiteral("pid"), before.pid}, {QStringLiteral("note"), before.note}}});
    case TakeRefusal::Moving:
        return call.reply.error({ErrorCode::ControlUnavailable, texts::kTakeWhileMoving.in(call.english),
                                 QStringLiteral("moving"), {}});
    case TakeRefusal::ProjectRunning:
        return call.reply.error({ErrorCode::ControlUnavailable, texts::kTakeWhileProject.in(call.english),
                                 QStringLiteral("project-running"), {}});
    case TakeRefusal::Reconnecting:
        // While the program reconnects, the station's own refusal text and reason are passed
        // through unchanged.
        return call.reply.error({ErrorCode::ControlUnavailable, reconnecting.text, reconnecting.reason, {}});
    case TakeRefusal::None:
        break;
    }
    // The taker's result is sent before ownerChanged and before the taken notice to subscribers.
    call.reply.result(m_subscriptions.controlState(call.client.id()));
    emit ownerChanged();
    m_subscriptions.controlChanged(QStringLiteral("taken"), {});
}

void RemoteServer::release(Call& call)
{
    if (!m_context.owner.ownedBy(call.client.id()))
        return call.reply.error(notOwner(call.english));
    // Only the owner starts motion, so whatever runs is the owner's own: left
    // running, it would go on under the window's control unnoticed.
    if (m_operations.active())
        return call.reply.error({ErrorCode::ControlUnavailable, texts::kReleaseWhileMoving.in(call.english),
                                 QStringLiteral("moving"), {}});
    // Releasing asks only whether this server's operations are active, not whether the device is
    // busy as take does.
    m_context.owner.toWindow();
    call.reply.result(m_subscriptions.controlState(call.client.id()));
    emit ownerChanged();
    m_subscriptions.controlChanged(QStringLiteral("released"), {});
}

RpcError RemoteServer::notOwner(bool english) const
{
    const Owner& owner = m_context.owner.owner();
    // For a script holder, the text names its process id and note, e.g. process 4242 with the note
    // calibration.
    const QString message = owner.window() ? texts::kWindowHasControl.in(english)
                                           : texts::kScriptHasControl.in(english).arg(owner.pid).arg(owner.note);
    return {ErrorCode::NotOwner, message, QStringLiteral("not-owner"), {}};
}

void RemoteServer::state(Call& call) { call.reply.result(m_subscriptions.controlState(call.client.id())); }

void RemoteServer::giveControlToWindow(const QString& reason)
{
    // The former holder's client id is read before the change and passed along with the notice.
    const int previous = m_context.owner.owner().client;
    // When toWindow reports no change, no signal is emitted and no notice is sent.
    if (!m_context.owner.toWindow())
        return;
    emit ownerChanged();
    m_subscriptions.controlChanged(reason, {previous});
}

void RemoteServer::windowStopped()
{
    // The window stops a running project itself when the device goes away:
    // that is the loss, which the script hears of as such, not a user's stop.
    if (!m_context.device.connected())
        return;
    // The operations hear of the stop before control changes hands.
    m_operations.windowStopped();
    giveControlToWindow(QStringLiteral("window-stop"));
}

void RemoteServer::takeBackControl() { giveControlToWindow(QStringLiteral("taken-back")); }

// The dry-run methods are appended at the end of the table, so they come last among hello's
// capabilities.
void RemoteServer::setDryRun(RemoteDryRun& dryRun)
{
    m_dryRunMethods.setDryRun(dryRun);
    addMethods(m_dryRunMethods.methods());
}

} // namespace orvane::remote
