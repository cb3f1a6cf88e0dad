import { afterEach, describe, expect, it, vi } from 'vitest';
import { askEarly, errorText, invoke } from './ipc';

function answer(status: number, body: BodyInit | null, type?: string): Response {
  return new Response(body, { status, headers: type ? { 'content-type': type } : {} });
}

function stubFetch(response: Response | Error) {
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => {
    if (response instanceof Error) throw response;
    return response;
  });
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

afterEach(() => vi.unstubAllGlobals());

describe('invoke', () => {
  it('posts the JSON arguments to the command on the ipc scheme', async () => {
    const fetchMock = stubFetch(answer(200, 'null', 'application/json'));
    await invoke('set_setting', { key: 'theme', value: 'dark' });
    expect(fetchMock).toHaveBeenCalledWith('ipc://localhost/set_setting', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: '{"key":"theme","value":"dark"}',
    });
  });

  it('sends an empty object when a command takes no arguments', async () => {
    const fetchMock = stubFetch(answer(200, '[]', 'application/json'));
    await invoke('list_activities');
    expect(fetchMock.mock.calls[0][1]).toMatchObject({ body: '{}' });
  });

  it.each([
    ['a JSON object', answer(200, '{"theme":"dark"}', 'application/json'), { theme: 'dark' }],
    ['JSON null', answer(200, 'null', 'application/json'), null],
    ['JSON with a charset', answer(200, '[1,2]', 'application/json; charset=utf-8'), [1, 2]],
    ['raw bytes', answer(200, new Uint8Array([0x0e, 0x10, 0xff]), 'application/octet-stream'), new Uint8Array([0x0e, 0x10, 0xff])],
  ])('answers %s', async (_, response, expected) => {
    stubFetch(response);
    expect(await invoke('cmd')).toEqual(expected);
  });

  it.each([
    ['the core error text of a 400', answer(400, '"race name is empty"', 'application/json'), 'race name is empty'],
    ['a 400 body that is not JSON as it came', answer(400, 'bad args', 'text/plain'), 'bad args'],
    ['another status', answer(500, 'oops', 'text/plain'), 'cmd failed with status 500'],
    ['an unknown content type', answer(200, 'hi', 'text/plain'), 'cmd answered an unexpected content type "text/plain"'],
    ['a transport failure', new TypeError('Load failed'), 'cmd: Load failed'],
  ])('rejects with %s', async (_, response, text) => {
    stubFetch(response);
    await expect(invoke('cmd')).rejects.toBe(text);
  });
});

describe('invoke with a large answer', () => {
  const ticketAnswer = () => answer(200, 'ab12', 'application/x-paceloom-ticket');

  function stubChannel(reply: (ticket: string) => Promise<unknown>) {
    const postMessage = vi.fn(reply);
    vi.stubGlobal('webkit', { messageHandlers: { paceloomAnswer: { postMessage } } });
    return postMessage;
  }

  it('collects the text under its ticket on the answer channel and parses it', async () => {
    stubFetch(ticketAnswer());
    const postMessage = stubChannel(async () => '[{"name":"Caf\\u00e9"}]');
    expect(await invoke('list_activities')).toEqual([{ name: 'Café' }]);
    expect(postMessage).toHaveBeenCalledWith('ab12');
  });

  it.each([
    ['the channel refuses the ticket', async () => Promise.reject(new Error('no answer waits under this ticket')), 'cmd: no answer waits under this ticket'],
    ['the channel gives no text', async () => 42, 'cmd: the answer channel gave no text'],
  ])('rejects when %s', async (_, reply, text) => {
    stubFetch(ticketAnswer());
    stubChannel(reply);
    await expect(invoke('cmd')).rejects.toBe(text);
  });

  it('rejects when the page has no answer channel', async () => {
    stubFetch(ticketAnswer());
    vi.stubGlobal('webkit', undefined);
    await expect(invoke('cmd')).rejects.toBe('cmd: the answer channel is missing');
  });
});

describe('askEarly', () => {
  // A core that answers every call with its own number, so that each answer shows which call it came from.
  function countingFetch() {
    let calls = 0;
    const fetchMock = vi.fn(async () => answer(200, String(++calls), 'application/json'));
    vi.stubGlobal('fetch', fetchMock);
    return fetchMock;
  }

  it('hands the answer to the first call of the same command, and to it alone', async () => {
    const fetchMock = countingFetch();
    askEarly('list_activities');
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(await invoke('list_activities')).toBe(1);
    expect(await invoke('list_activities')).toBe(2);
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('keeps the answer from a call with other arguments', async () => {
    countingFetch();
    askEarly('list_health', { from: '2024-12-14' });
    expect(await invoke('list_health', { from: '2024-12-15' })).toBe(2);
    expect(await invoke('list_health', { from: '2024-12-14' })).toBe(1);
  });

  it('passes a failure on to the call that takes it, and to nothing before', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => Promise.reject(new TypeError('Load failed'))));
    askEarly('get_plan');
    // Were the failure unhandled until it is taken, the test run would report it.
    await new Promise((resolve) => setTimeout(resolve));
    await expect(invoke('get_plan')).rejects.toBe('get_plan: Load failed');
  });
});

describe('errorText', () => {
  it.each([
    ['plain text', 'plain text'],
    [new Error('boom'), 'boom'],
    [42, '42'],
  ])('shows %s as %s', (error, text) => {
    expect(errorText(error)).toBe(text);
  });
});
