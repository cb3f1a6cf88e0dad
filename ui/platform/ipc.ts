/**
 * The page's one door to the native core: a command name and its JSON arguments go out as a POST to the
 * `ipc` scheme, and the answer comes back as JSON, raw bytes or a rejected error text.
 *
 * A large JSON answer (every activity, say) comes back as a ticket instead: the scheme moves large bodies
 * slowly, so the page collects the text, written in ASCII, on WebKit's script-message channel, which moves
 * it about twice as fast. Everything else on the page calls commands through `invoke` and never sees which
 * way an answer came, nor whether it was asked for early (`askEarly`).
 *
 * @example
 *   const settings = await invoke('get_settings');
 *   await invoke('set_setting', { key: 'theme', value: 'dark' });
 */

export type CommandArgs = Record<string, unknown>;

const endpoint = 'ipc://localhost/';
const ticketType = 'application/x-paceloom-ticket';
const answerChannel = 'paceloomAnswer';

interface AnswerChannel {
  postMessage(ticket: string): Promise<unknown>;
}

/** WebKit's message handlers, as the embedding program registered them (the window's own `webkit`). */
type WithMessageHandlers = { webkit?: { messageHandlers?: Record<string, AnswerChannel | undefined> } };

/** Answers asked for ahead of their caller, by command and arguments; each is handed out once. */
const earlyAnswers = new Map<string, Promise<unknown>>();

/**
 * Sends a read now, ahead of the code that will ask for it: the answer goes to the first `invoke` of the
 * same command with the same arguments, and to it alone. As the page starts it asks for its activities this
 * way, so that the core reads them, and they cross to the page, while the app's own code is still being
 * read. Only a read that nothing can change before its caller asks belongs here.
 */
export function askEarly(command: string, args: CommandArgs = {}): void {
  const answer = send(command, args);
  // A failure is the taker's to handle; until it is taken it is no unhandled rejection.
  answer.catch(() => undefined);
  earlyAnswers.set(answerKey(command, args), answer);
}

/** Answers the command's JSON value or bytes; rejects with the core's error text (a string). */
export function invoke(command: string, args: CommandArgs = {}): Promise<unknown> {
  const key = answerKey(command, args);
  const early = earlyAnswers.get(key);
  if (!early) return send(command, args);
  earlyAnswers.delete(key);
  return early;
}

function answerKey(command: string, args: CommandArgs): string {
  return `${command} ${JSON.stringify(args)}`;
}

async function send(command: string, args: CommandArgs): Promise<unknown> {
  let response: Response;
  try {
    response = await fetch(endpoint + command, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(args),
    });
  } catch (error) {
    throw `${command}: ${errorText(error)}`;
  }
  if (response.status === 400) throw await readErrorText(response);
  if (response.status !== 200) throw `${command} failed with status ${response.status}`;
  return readAnswer(command, response);
}

/** The text to show for anything `invoke` or a caller threw. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}

async function readAnswer(command: string, response: Response): Promise<unknown> {
  const type = mediaType(response);
  if (type === 'application/json') return response.json();
  if (type === 'application/octet-stream') return new Uint8Array(await response.arrayBuffer());
  if (type === ticketType) return collectAnswer(command, await response.text());
  throw `${command} answered an unexpected content type "${type}"`;
}

async function collectAnswer(command: string, ticket: string): Promise<unknown> {
  const channel = (globalThis as WithMessageHandlers).webkit?.messageHandlers?.[answerChannel];
  if (!channel) throw `${command}: the answer channel is missing`;
  let text: unknown;
  try {
    text = await channel.postMessage(ticket);
  } catch (error) {
    throw `${command}: ${errorText(error)}`;
  }
  if (typeof text !== 'string') throw `${command}: the answer channel gave no text`;
  return JSON.parse(text);
}

// The core sends an error as a JSON string; anything else is passed on as it came.
async function readErrorText(response: Response): Promise<string> {
  const body = await response.text();
  try {
    const parsed: unknown = JSON.parse(body);
    return typeof parsed === 'string' ? parsed : body;
  } catch {
    return body;
  }
}

function mediaType(response: Response): string {
  const header = response.headers.get('content-type') ?? '';
  return header.split(';')[0].trim().toLowerCase();
}
