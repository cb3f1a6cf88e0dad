import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from './App';

function stubCommands(answers: Record<string, { status: number; body: string }>) {
  const fetchMock = vi.fn(async (url: string) => {
    const command = url.replace('ipc://localhost/', '');
    const { status, body } = answers[command] ?? { status: 400, body: JSON.stringify(`unknown command ${command}`) };
    return new Response(body, { status, headers: { 'content-type': 'application/json' } });
  });
  vi.stubGlobal('fetch', fetchMock);
  return fetchMock;
}

afterEach(() => vi.unstubAllGlobals());

describe('App', { timeout: 20_000 }, () => {
  it.each([
    ['[]', '0 activities'],
    ['[{"id":"a"}]', '1 activity'],
    ['[{"id":"a"},{"id":"b"}]', '2 activities'],
  ])('shows the activity count of %s', async (activities, text) => {
    const fetchMock = stubCommands({
      get_settings: { status: 200, body: '{}' },
      list_activities: { status: 200, body: activities },
    });
    render(<App />);
    expect(screen.getByRole('heading', { name: 'Paceloom' })).toBeTruthy();
    // The Methods view comes with the answer and is large for jsdom: give its first render time.
    expect(await screen.findByText(text, {}, { timeout: 10_000 })).toBeTruthy();
    expect(screen.getByText('How Paceloom calculates')).toBeTruthy();
    expect(fetchMock.mock.calls.map(([url]) => url).sort()).toEqual([
      'ipc://localhost/get_settings',
      'ipc://localhost/list_activities',
    ]);
  });

  it('shows the error text of a failed command', async () => {
    stubCommands({
      get_settings: { status: 200, body: '{}' },
      list_activities: { status: 400, body: '"poisoned lock: another task failed inside"' },
    });
    render(<App />);
    expect(await screen.findByText('poisoned lock: another task failed inside')).toBeTruthy();
    expect(screen.queryByText('How Paceloom calculates')).toBeNull();
  });
});
