// The root's notices at start: the update check with its banner, what's new since the version last seen,
// and the floating support button.
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { type FakeCoreState, installFakeCore } from '../../testing/fakeCore';

afterEach(() => {
  vi.unstubAllGlobals();
  document.documentElement.removeAttribute('data-theme');
});

const found = { version: '0.11.0', date: null, body: '## 0.11.0 · 2027-01-05\n- Pool swims\n', currentVersion: '0.10.6' };

async function start(state: Partial<FakeCoreState>, update: typeof found | null = null) {
  const core = installFakeCore(state);
  core.answerWith('shell/updater/check', () => update);
  render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
  await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
  return core;
}

const seenWrites = (core: Awaited<ReturnType<typeof start>>) =>
  core.calls.filter((call) => call.command === 'set_setting' && call.args.key === 'last_seen_version');

describe('the update check at start', () => {
  it('offers a found update once until Later, which hands the keyboard to the view\'s heading', async () => {
    const core = await start({}, found);
    expect(await screen.findByText(/^Paceloom 0\.11\.0 is available\./)).toBeTruthy();
    expect(core.commands().filter((name) => name === 'shell/updater/check')).toHaveLength(1);
    const later = screen.getByRole('button', { name: 'Later' });
    later.focus();
    fireEvent.click(later);
    expect(screen.queryByText(/is available/)).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 }));
  });

  it('withdraws the offer when Check now in Settings fails afterwards', async () => {
    const core = await start({}, found);
    expect(await screen.findByText(/^Paceloom 0\.11\.0 is available\./)).toBeTruthy();
    core.fail('shell/updater/check', 'releases.paceloom.app and paceloom.app: HTTP status 500');
    fireEvent.click(screen.getByRole('button', { name: 'Settings' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Check now' }));
    expect(await screen.findByText(/^Couldn't check for updates/)).toBeTruthy();
    expect(screen.queryByText(/^Paceloom 0\.11\.0 is available\./)).toBeNull();
  });

  it('does not ask when the check at start is off', async () => {
    const core = await start({ settings: { onboarded: '1', last_seen_version: '0.10.6', update_check_on_start: '0' } }, found);
    await waitFor(() => expect(core.commands()).toContain('shell/app/version'));
    expect(core.commands()).not.toContain('shell/updater/check');
    expect(seenWrites(core)).toEqual([]);
  });

  it('stays silent when the check fails', async () => {
    const core = installFakeCore({ settings: { onboarded: '1', last_seen_version: '0.10.6' } });
    core.fail('shell/updater/check', 'host unreachable');
    render(<App />);
    await waitFor(() => expect(core.commands()).toContain('shell/updater/check'));
    await waitFor(() => expect(core.commands()).toContain('list_health'));
    expect(screen.getByRole('alert').textContent).toBe('');
    expect(document.querySelector('.release-banner')).toBeNull();
  });
});

describe("what's new at start", () => {
  it('shows the versions since the one last seen once, and remembers the running one', async () => {
    const core = await start({ settings: { onboarded: '1', last_seen_version: '0.10.2' } });
    const banner = await screen.findByText('Paceloom updated to 0.10.6.');
    const versions = [...document.querySelectorAll('.release-notes-version')].map((line) => line.textContent);
    expect(versions).toEqual(['0.10.6 · 2 Dec 2026', '0.10.5 · 2 Dec 2026', '0.10.4 · 2 Dec 2026', '0.10.3 · 1 Dec 2026']);
    await waitFor(() => expect(seenWrites(core)).toHaveLength(1));
    expect(core.state.settings.last_seen_version).toBe('0.10.6');
    const dismiss = banner.closest('.release-banner')!.querySelector('button')!;
    dismiss.focus();
    fireEvent.click(dismiss);
    expect(screen.queryByText('Paceloom updated to 0.10.6.')).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 }));
  });

  it.each([
    ['a first run', {}],
    ['a downgrade', { onboarded: '1', last_seen_version: '0.11.0' }],
  ])('shows nothing on %s but writes the running version', async (_name, settings) => {
    const core = await start({ settings });
    await waitFor(() => expect(seenWrites(core).map((call) => call.args.value)).toEqual(['0.10.6']));
    expect(document.querySelector('.release-banner')).toBeNull();
  });

  it('shows only the running version to an established user who has seen none', async () => {
    await start({ settings: { plan_seeded: '1' } });
    await screen.findByText('Paceloom updated to 0.10.6.');
    expect(document.querySelectorAll('.release-notes-version')).toHaveLength(1);
  });
});

describe('the support button', () => {
  it('floats in the corner with room below the main area unless switched off', async () => {
    await start({});
    expect(screen.getByRole('button', { name: 'Support Paceloom' }).className).toBe('support-fab');
    expect(document.querySelector('.app')!.className).toBe('app has-support-fab');
  });

  it('is not drawn in the setup', async () => {
    await start({ settings: {} });
    await waitFor(() => expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Setup'));
    expect(document.querySelector('.app')!.className).toBe('app');
    expect(screen.queryByRole('button', { name: 'Support Paceloom' })).toBeNull();
  });

  it('is gone when the setting is "0"', async () => {
    await start({ settings: { onboarded: '1', support_button: '0' } });
    await waitFor(() => expect(document.querySelector('.app')!.className).toBe('app'));
    expect(screen.queryByRole('button', { name: 'Support Paceloom' })).toBeNull();
  });
});
