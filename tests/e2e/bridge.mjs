// Calls through the page's real bridge, as the page itself does: a POST to the ipc scheme.

/** The status, content type and body text of one call, awaited inside the page. */
export function callFromPage(session, command, args = {}) {
  return session.executeAsync(
    `const response = await fetch('ipc://localhost/' + args[0], {
       method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(args[1]) });
     return { status: response.status, body: await response.text() };`,
    command,
    args,
  );
}

/** Starts a call without waiting; `window.__answers[key]` holds its status and body once it has answered. */
export function startFromPage(session, key, command, args = {}) {
  return session.execute(
    `const [key, command, args] = arguments;
     window.__answers = window.__answers || {};
     fetch('ipc://localhost/' + command, { method: 'POST', headers: { 'Content-Type': 'application/json' },
       body: JSON.stringify(args) })
       .then(async (response) => { window.__answers[key] = { status: response.status, body: await response.text() }; });`,
    key,
    command,
    args,
  );
}
