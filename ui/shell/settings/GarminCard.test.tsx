import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FetchFilesSummary, FilesStatus, GarminStatus } from '../../engine/commands/commandTypes';
import { commands } from '../../platform/commands';
import { installFakeCore } from '../../testing/fakeCore';
import { GarminCard } from './GarminCard';

/** A press as a person makes it: the button takes the focus, then the click. */
function press(button: HTMLElement) {
  button.focus();
  fireEvent.click(button);
}

afterEach(() => vi.unstubAllGlobals());

const withKey: GarminStatus = { hasKey: true, keySource: 'settings', lastSync: '2026-03-02T18:30:00', syncOnStart: true };
const noKey: GarminStatus = { hasKey: false, keySource: null, lastSync: null, syncOnStart: false };

function renderCard(garminStatus: GarminStatus, files: FilesStatus | string = { have: 10, total: 62, unavailable: 0 }, syncing = false) {
  const core = installFakeCore({ garminStatus });
  core.answerWith('garmin_set_key', () => null);
  core.answerWith('garmin_clear_key', () => null);
  core.answerWith('garmin_files_status', () => {
    if (typeof files === 'string') throw files;
    return files;
  });
  const onSync = vi.fn();
  const view = render(<GarminCard onSync={onSync} syncing={syncing} />);
  return { core, onSync, rerender: (next: boolean) => view.rerender(<GarminCard onSync={onSync} syncing={next} />) };
}

describe('the Garmin card', () => {
  it.each([
    [withKey, 'Key saved (settings). Last sync: 2 Mar 2026.', 'Paste a new key to replace the saved one'],
    [{ ...withKey, lastSync: null }, 'Key saved (settings). Not synced yet.', 'Paste a new key to replace the saved one'],
    [noKey, 'No key yet.', 'Paste the key from Garmin Connect'],
  ])('shows the status %o', async (status, line, placeholder) => {
    renderCard(status);
    expect(screen.getByText('…')).toBeTruthy();
    expect(await screen.findByText(line)).toBeTruthy();
    expect(screen.getByLabelText<HTMLInputElement>('Personal API key').placeholder).toBe(placeholder);
    expect(screen.queryByRole('button', { name: 'Remove key' }) !== null).toBe(status.hasKey);
    expect(screen.queryByRole('button', { name: 'Sync now' }) !== null).toBe(status.hasKey);
  });

  it('checks a new key with Garmin, then clears the field and reads the status again', async () => {
    const { core } = renderCard(noKey);
    await screen.findByText('No key yet.');
    const save = screen.getByRole('button', { name: 'Save key' });
    expect(save).toHaveProperty('disabled', true);
    const held = core.hold('garmin_set_key');
    await userEvent.type(screen.getByLabelText('Personal API key'), ' abc123 ');
    fireEvent.click(save);
    await held.reached;
    expect(screen.getByText('Checking the key with Garmin…')).toBeTruthy();
    expect(save).toHaveProperty('disabled', true);
    core.state.garminStatus = { ...withKey, lastSync: null };
    held.release();
    expect(await screen.findByText('Key saved. Run a sync to bring in your activities.')).toBeTruthy();
    expect(await screen.findByText('Key saved (settings). Not synced yet.')).toBeTruthy();
    expect(core.calls.find((call) => call.command === 'garmin_set_key')?.args).toEqual({ key: ' abc123 ' });
    expect(screen.getByLabelText<HTMLInputElement>('Personal API key').value).toBe('');
  });

  it('drops what it said of the key once a sync starts', async () => {
    const { rerender } = renderCard(noKey);
    await userEvent.type(screen.getByLabelText('Personal API key'), 'abc123');
    fireEvent.click(screen.getByRole('button', { name: 'Save key' }));
    expect(await screen.findByText('Key saved. Run a sync to bring in your activities.')).toBeTruthy();
    rerender(true);
    expect(screen.queryByText('Key saved. Run a sync to bring in your activities.')).toBeNull();
  });

  it('shows a refused key as the core words it and keeps the field', async () => {
    const { core } = renderCard(noKey);
    core.fail('garmin_set_key', 'Garmin refused the key (401).');
    await userEvent.type(screen.getByLabelText('Personal API key'), 'wrong');
    fireEvent.click(screen.getByRole('button', { name: 'Save key' }));
    expect(await screen.findByText('Garmin refused the key (401).')).toBeTruthy();
    expect(screen.getByLabelText<HTMLInputElement>('Personal API key').value).toBe('wrong');
  });

  it('hands the focus on from a stored key to "Sync now", and from a refused or removed key to its field', async () => {
    const { core } = renderCard(noKey);
    await screen.findByText('No key yet.');
    const keyField = screen.getByLabelText('Personal API key');
    core.fail('garmin_set_key', 'Garmin refused the key (401).');
    await userEvent.type(keyField, 'wrong');
    press(screen.getByRole('button', { name: 'Save key' }));
    await screen.findByText('Garmin refused the key (401).');
    expect(document.activeElement).toBe(keyField);

    core.succeed('garmin_set_key');
    core.state.garminStatus = { ...withKey, lastSync: null };
    press(screen.getByRole('button', { name: 'Save key' }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Sync now' })));

    core.state.garminStatus = noKey;
    press(screen.getByRole('button', { name: 'Remove key' }));
    await screen.findByText('No key yet.');
    await waitFor(() => expect(document.activeElement).toBe(keyField));
  });

  it('leaves the focus where the user put it while the key was checked', async () => {
    const { core, rerender } = renderCard(withKey);
    const onStart = await screen.findByRole('checkbox', { name: 'Sync the last 14 days when Paceloom starts' });
    await userEvent.type(screen.getByLabelText('Personal API key'), 'new-key');
    const held = core.hold('garmin_set_key');
    const save = screen.getByRole('button', { name: 'Save key' });
    save.focus();
    fireEvent.click(save);
    await held.reached;
    onStart.focus();
    held.release();
    await screen.findByText('Key saved. Run a sync to bring in your activities.');
    expect(document.activeElement).toBe(onStart);
    // Nothing is left waiting to pull the focus to "Sync now" later.
    onStart.blur();
    rerender(true);
    rerender(false);
    expect(document.activeElement).toBe(document.body);
  });

  it('gives the focus back to a sync button once its sync is over, and keeps it on "Remove key" when that fails', async () => {
    const { core, onSync, rerender } = renderCard(withKey);
    for (const name of ['Sync now', 'Re-sync full history']) {
      const button = await screen.findByRole('button', { name });
      button.focus();
      fireEvent.click(button);
      rerender(true);
      // WebKit takes the focus off a button that turns disabled.
      button.blur();
      rerender(false);
      await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name })));
    }
    expect(onSync.mock.calls).toEqual([[false], [true]]);

    core.fail('garmin_clear_key', 'permission denied');
    const remove = screen.getByRole('button', { name: 'Remove key' });
    remove.focus();
    fireEvent.click(remove);
    remove.blur();
    await screen.findByText('permission denied');
    await waitFor(() => expect(document.activeElement).toBe(remove));
  });

  it('removes the key, and shows a failing removal', async () => {
    const { core } = renderCard(withKey);
    fireEvent.click(await screen.findByRole('button', { name: 'Remove key' }));
    core.state.garminStatus = noKey;
    expect(await screen.findByText('Key removed.')).toBeTruthy();
    expect(await screen.findByText('No key yet.')).toBeTruthy();

    vi.unstubAllGlobals();
    renderCard(withKey).core.fail('garmin_clear_key', 'permission denied');
    fireEvent.click(await screen.findByRole('button', { name: 'Remove key' }));
    expect(await screen.findByText('permission denied')).toBeTruthy();
  });

  it('writes sync on start and calls the sync, which a running sync disables', async () => {
    const { core, onSync, rerender } = renderCard(withKey);
    fireEvent.click(await screen.findByLabelText('Sync the last 14 days when Paceloom starts'));
    await waitFor(() => expect(core.state.settings.garmin_sync_on_start).toBe('0'));
    fireEvent.click(screen.getByRole('button', { name: 'Sync now' }));
    fireEvent.click(screen.getByRole('button', { name: 'Re-sync full history' }));
    expect(onSync.mock.calls).toEqual([[false], [true]]);
    const statusReads = core.commands().filter((name) => name === 'garmin_status').length;
    rerender(true);
    expect(screen.getByRole('button', { name: 'Syncing…' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Re-sync full history' })).toHaveProperty('disabled', true);
    await waitFor(() => expect(core.commands().filter((name) => name === 'garmin_status').length).toBe(statusReads + 1));
  });

  it('puts a failing status read into the message line', async () => {
    const core = installFakeCore();
    core.fail('garmin_status', 'database is locked');
    render(<GarminCard onSync={() => {}} syncing={false} />);
    expect(await screen.findByText('database is locked')).toBeTruthy();
  });
});

describe('the activity files', () => {
  it('counts the files, offers the missing ones and downloads them in batches', async () => {
    const { core } = renderCard(withKey, { have: 10, total: 62, unavailable: 3 });
    const row = await screen.findByText(/last 24 months/);
    expect(row.textContent).toBe(
      'Activity files (last 24 months of runs and rides, for heart-rate and pace detail): 10 of 62 · 3 not available on Garmin (no original file)',
    );
    expect(screen.getByRole('progressbar', { name: 'Activity files downloaded' })).toHaveProperty('value', 10);
    const batches: FetchFilesSummary[] = [
      { downloaded: 25, remaining: 27, failed: [], unavailable: 0, rateLimited: false },
      { downloaded: 25, remaining: 2, failed: [], unavailable: 0, rateLimited: false },
      { downloaded: 2, remaining: 0, failed: ['garmin:7: HTTP 404'], unavailable: 0, rateLimited: false },
    ];
    let have = 10;
    core.answerWith('garmin_fetch_files', () => {
      const batch = batches.shift()!;
      have += batch.downloaded;
      return batch;
    });
    core.answerWith('garmin_files_status', () => ({ have, total: 62, unavailable: 0 }));
    const first = core.hold('garmin_fetch_files');
    press(screen.getByRole('button', { name: 'Download 52 files' }));
    await first.reached;
    expect(screen.getByText('Downloading in batches of 25…')).toBeTruthy();
    // The keyboard goes along with the buttons that take each other's place, then to the outcome.
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Stop after this batch' })));
    first.release();
    expect(await screen.findByText('1 file(s) could not be downloaded (e.g. garmin:7: HTTP 404).')).toBeTruthy();
    await waitFor(() => expect(document.activeElement?.textContent).toBe('1 file(s) could not be downloaded (e.g. garmin:7: HTTP 404).'));
    expect(row.textContent).toContain(': 62 of 62 ✓');
    expect(core.commands().filter((name) => name === 'garmin_fetch_files')).toHaveLength(3);
    expect(screen.queryByRole('button', { name: /^Download/ })).toBeNull();
  });

  it('stops after the running batch when asked', async () => {
    const { core } = renderCard(withKey, { have: 10, total: 62, unavailable: 0 });
    core.answerWith('garmin_fetch_files', () => ({ downloaded: 25, remaining: 27, failed: [], unavailable: 0, rateLimited: false }));
    const first = core.hold('garmin_fetch_files');
    press(await screen.findByRole('button', { name: 'Download 52 files' }));
    await first.reached;
    press(screen.getByRole('button', { name: 'Stop after this batch' }));
    first.release();
    expect(await screen.findByRole('button', { name: 'Download 52 files' })).toBeTruthy();
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Download 52 files' })));
    expect(core.commands().filter((name) => name === 'garmin_fetch_files')).toHaveLength(1);
  });

  it('hands the keyboard to the count once every file is here', async () => {
    const { core } = renderCard(withKey, { have: 60, total: 62, unavailable: 0 });
    let have = 60;
    core.answerWith('garmin_fetch_files', () => {
      have = 62;
      return { downloaded: 2, remaining: 0, failed: [], unavailable: 0, rateLimited: false };
    });
    core.answerWith('garmin_files_status', () => ({ have, total: 62, unavailable: 0 }));
    press(await screen.findByRole('button', { name: 'Download 2 files' }));
    await waitFor(() => expect(document.activeElement?.textContent).toMatch(/^Activity files.*62 of 62 ✓$/));
  });

  it('leaves the keyboard where the person put it during the download', async () => {
    const { core } = renderCard(withKey, { have: 60, total: 62, unavailable: 0 });
    core.answerWith('garmin_fetch_files', () => ({ downloaded: 0, remaining: 2, failed: [], unavailable: 0, rateLimited: true }));
    const heldOn = core.hold('garmin_fetch_files');
    press(await screen.findByRole('button', { name: 'Download 2 files' }));
    await heldOn.reached;
    const elsewhere = screen.getByRole('button', { name: 'Sync now' });
    elsewhere.focus();
    heldOn.release();
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Stop after this batch' })).toBeNull());
    expect(document.activeElement).toBe(elsewhere);
  });

  it('cannot start a download while a sync runs, and draws nothing without a status', async () => {
    renderCard(withKey, { have: 10, total: 62, unavailable: 0 }, true);
    expect(await screen.findByRole('button', { name: 'Download 52 files' })).toHaveProperty('disabled', true);
    vi.unstubAllGlobals();
    renderCard(withKey, 'no such table');
    await screen.findAllByText('Key saved (settings). Last sync: 2 Mar 2026.');
    expect(screen.getAllByText(/^Activity files$/)).toHaveLength(1);
  });
});

describe('the Garmin card’s status reads', () => {
  it('shows the newest read’s status when an older answer comes last', async () => {
    installFakeCore();
    const answers: ((status: GarminStatus) => void)[] = [];
    const read = vi.spyOn(commands, 'garminStatus').mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    const view = render(<GarminCard onSync={vi.fn()} syncing={false} />);
    view.rerender(<GarminCard onSync={vi.fn()} syncing={true} />);
    expect(read).toHaveBeenCalledTimes(2);
    await act(async () => answers[1](withKey));
    expect(screen.getByText('Key saved (settings). Last sync: 2 Mar 2026.')).toBeTruthy();
    await act(async () => answers[0](noKey));
    expect(screen.getByText('Key saved (settings). Last sync: 2 Mar 2026.')).toBeTruthy();
    expect(screen.queryByText('No key yet.')).toBeNull();
    read.mockRestore();
  });
});
