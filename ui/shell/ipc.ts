/**
 * The page's one door to the native core: a command name and its JSON arguments go out as a POST to the
 * `ipc` scheme, and the answer comes back as JSON, raw bytes or a rejected error text.
 *
 * Everything else on the page calls commands through `invoke`, so the transport can change (large answers
 * may move to a faster channel) without touching any caller.
 *
 * @example
 *   const settings = await invoke('get_settings');
 *   await invoke('set_setting', { key: 'theme', value: 'dark' });
 */

export type CommandArgs = Record<string, unknown>;

const endpoint = 'ipc://localhost/';

/** Answers the command's JSON value or bytes; rejects with the core's error text (a string). */
export async function invoke(command: string, args: CommandArgs = {}): Promise<unknown> {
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
  throw `${command} answered an unexpected content type "${type}"`;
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
