import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeCore } from '../../testing/fakeCore';
import { pageEvents } from '../../platform/pageEvents';
import { updaterChannel } from '../../platform/services';
import { UpdateCard } from './UpdateCard';

afterEach(() => vi.unstubAllGlobals());

const found = {
  version: '0.11.0',
  date: '2027-01-05',
  body: '## 0.11.0 · 2027-01-05\n- **Pool swims:** plan them too.\n## 0.10.6 · 2026-12-02\n- Installed\n',
  currentVersion: '0.10.6',
};

const status = () => screen.getByRole('status').textContent;
const button = (name: string) => screen.getByRole('button', { name });

function start(settings = {}) {
  const core = installFakeCore();
  const onSaved = vi.fn();
  render(<UpdateCard settings={settings} onSaved={onSaved} />);
  return { core, onSaved };
}

describe('UpdateCard', () => {
  it('names the version and the release server, and writes the start-up check', async () => {
    const { core, onSaved } = start({ update_check_on_start: '0' });
    await screen.findByText(/^Version 0\.10\.6\. Updates come from releases\.paceloom\.app and are signed/);
    const box = screen.getByRole('checkbox', { name: 'Check for updates when Paceloom starts' }) as HTMLInputElement;
    expect(box.checked).toBe(false);
    fireEvent.click(box);
    await waitFor(() => expect(onSaved).toHaveBeenCalledOnce());
    expect(core.state.settings.update_check_on_start).toBe('1');
  });

  it.each([
    ['up to date', () => null, 'Paceloom is up to date.'],
    ['failing', () => { throw 'host unreachable'; }, "Couldn't check for updates (host unreachable)."],
    // A reason that is a sentence of its own loses its full stop inside the brackets.
    ['failing with a sentence', () => { throw 'The update failed.'; }, "Couldn't check for updates (The update failed)."],
  ])('reports a check that is %s', async (_name, reply, text) => {
    const { core } = start();
    core.answerWith('shell/updater/check', reply);
    fireEvent.click(button('Check now'));
    expect(status()).toBe('Checking…');
    await waitFor(() => expect(status()).toBe(text));
    expect(core.calls.find((call) => call.command === 'shell/updater/check')?.args).toEqual({ timeout: 15000 });
  });

  it('offers a found update with its notes, installs it with progress and restarts', async () => {
    const { core } = start();
    core.answerWith('shell/updater/check', () => found);
    core.answerWith('shell/process/restart', () => null);
    const install = core.hold('shell/updater/install');
    core.answerWith('shell/updater/install', () => null);
    fireEvent.click(button('Check now'));
    await screen.findByText('Paceloom 0.11.0 is available.');
    expect(screen.getByText('What\'s new since 0.10.6:')).toBeTruthy();
    expect(screen.getByText('Pool swims:').tagName).toBe('STRONG');
    expect(screen.queryByText('Installed')).toBeNull();

    fireEvent.click(button('Install 0.11.0 and restart'));
    await install.reached;
    expect(status()).toBe('Downloading…');
    expect((button('Check now') as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByRole('button', { name: 'Install 0.11.0 and restart' })).toBeNull();
    pageEvents.dispatch(updaterChannel, { event: 'Started', data: { contentLength: 400 } });
    pageEvents.dispatch(updaterChannel, { event: 'Progress', data: { chunkLength: 100 } });
    await waitFor(() => expect(status()).toBe('Downloading 25 %'));
    install.release();
    await waitFor(() => expect(core.commands()).toContain('shell/process/restart'));
    expect(core.calls.find((call) => call.command === 'shell/updater/install')?.args).toEqual({ version: '0.11.0' });
  });

  it('puts a failed install into the status and offers it again, with the focus back on it', async () => {
    const { core } = start();
    core.answerWith('shell/updater/check', () => found);
    core.fail('shell/updater/install', 'The package signature does not verify.');
    const install = core.hold('shell/updater/install');
    fireEvent.click(button('Check now'));
    const offer = await screen.findByRole('button', { name: 'Install 0.11.0 and restart' });
    offer.focus();
    fireEvent.click(offer);
    await install.reached;
    // The press took its own button away.
    expect(document.activeElement).toBe(document.body);
    install.release();
    await waitFor(() => expect(status()).toBe('The package signature does not verify.'));
    expect((button('Check now') as HTMLButtonElement).disabled).toBe(false);
    expect(document.activeElement).toBe(button('Install 0.11.0 and restart'));
  });

  it('withdraws the offer shown before when a later check fails', async () => {
    const { core } = start();
    core.answerWith('shell/updater/check', () => found);
    fireEvent.click(button('Check now'));
    await screen.findByRole('button', { name: 'Install 0.11.0 and restart' });
    core.fail('shell/updater/check', 'releases.paceloom.app: HTTP status 500');
    fireEvent.click(button('Check now'));
    await waitFor(() => expect(status()).toBe("Couldn't check for updates (releases.paceloom.app: HTTP status 500)."));
    expect(screen.queryByRole('button', { name: 'Install 0.11.0 and restart' })).toBeNull();
    expect(screen.queryByText("What's new since 0.10.6:")).toBeNull();
  });
});
