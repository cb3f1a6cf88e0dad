import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FileImportSummary } from '../../engine/commands/commandTypes';
import { buildFit, fitStart, steadySamples } from '../../engine/files/fixtures/fitBuilder';
import { type FakeCoreState, installFakeCore } from '../../testing/fakeCore';
import { SyncImportCard } from './SyncImportCard';

afterEach(() => vi.unstubAllGlobals());

const fitBytes = Array.from(buildFit({ start: fitStart, samples: steadySamples(600, 3, 150), sport: 'running' }));

const stored = (fields: Partial<FileImportSummary>): FileImportSummary => ({
  read: 2, inserted: 2, updated: 0, duplicates: 0, files: 2, errors: [], totalInDb: 42, ...fields,
});

function renderCard(dialogAnswers: FakeCoreState['dialogAnswers'], summary = stored({}), props: { compact?: boolean; snapshot?: boolean } = {}) {
  const core = installFakeCore({ dialogAnswers });
  core.answerWith('read_import_file', (args) => {
    if (String(args.entry).endsWith('.gpx')) throw 'not a GPX file';
    return fitBytes;
  });
  core.answerWith('import_activity_items', () => summary);
  const onImported = vi.fn();
  const onImportSnapshot = vi.fn();
  render(<SyncImportCard onImported={onImported} onImportSnapshot={props.snapshot === false ? undefined : onImportSnapshot} compact={props.compact} />);
  return { core, onImported, onImportSnapshot };
}

const button = (name: string) => screen.getByRole('button', { name });
const importButtons = () => ['Import a Strava export (zip)', '…or its unzipped folder', 'Import activity files'].map(button);
const dialogs = (core: ReturnType<typeof installFakeCore>) =>
  core.calls.filter((call) => call.command === 'shell/dialog/open').map((call) => call.args);

describe('the sync and import card', () => {
  it('imports the chosen activity files, sums them up in one sentence and asks for a reload', async () => {
    const { core, onImported } = renderCard(
      [['/home/me/a.fit', '/home/me/b.gpx']],
      stored({ read: 1, inserted: 1, files: 1, errors: ['a.fit: no laps', 'a.fit: no device'] }),
    );
    fireEvent.click(button('Import activity files'));
    expect(
      await screen.findByText(
        "1 activity read: 1 new, 0 updated, 1 unreadable; 1 activity file kept for analysis. 42 activities in total. Some files couldn't be read:",
      ),
    ).toBeTruthy();
    expect(onImported).toHaveBeenCalledTimes(1);
    expect(dialogs(core)).toEqual([
      { title: 'Activity files', multiple: true, filters: [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }] },
    ]);
    const items = core.calls.find((call) => call.command === 'import_activity_items')?.args;
    expect(items?.archive).toBeNull();
    expect((items?.items as Array<{ file: string }> | undefined)?.map((item) => item.file)).toEqual(['/home/me/a.fit']);
  });

  it('gives the keyboard back to the pressed button once the import it disabled is over', async () => {
    const { core } = renderCard([['/home/me/a.fit']]);
    const held = core.hold('import_activity_items');
    const pressed = button('Import activity files');
    pressed.focus();
    fireEvent.click(pressed);
    // WebKit takes the focus off a button that turns disabled, as this one does for the import.
    pressed.blur();
    await held.reached;
    await waitFor(() => expect(pressed).toHaveProperty('disabled', true));
    expect(document.activeElement).toBe(document.body);
    held.release();
    await waitFor(() => expect(document.activeElement).toBe(button('Import activity files')));
  });

  it('lists every refused file with its reason, ready to copy, until the next import', async () => {
    const writeText = vi.fn(async () => {});
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    const paths = Array.from({ length: 14 }, (_, i) => `/home/me/run-${i}.gpx`);
    const { core } = renderCard([[...paths, '/home/me/a.fit'], ['/home/me/a.fit']], stored({ read: 1, inserted: 1, files: 1, errors: ['file:x: invalid row'] }));
    fireEvent.click(button('Import activity files'));
    const list = await screen.findByRole('list', { name: "Files that couldn't be read" });
    const expected = [...paths.map((path) => `${path}: not a GPX file`), 'file:x: invalid row'];
    expect([...list.querySelectorAll('li')].map((item) => item.textContent)).toEqual(expected);
    fireEvent.click(button('Copy the list'));
    expect(await screen.findByText('Copied.')).toBeTruthy();
    expect(writeText).toHaveBeenCalledWith(expected.join('\n'));
    core.answerWith('import_activity_items', () => stored({ read: 1, inserted: 0, updated: 1, files: 1 }));
    fireEvent.click(button('Import activity files'));
    await screen.findByText(/^1 activity read: 0 new, 1 updated/);
    expect(screen.queryByRole('list', { name: "Files that couldn't be read" })).toBeNull();
  });

  it('asks for the export zip or its folder and shows a failing export as its error', async () => {
    const { core, onImported } = renderCard(['/home/me/export.zip', '/home/me/export']);
    core.fail('read_strava_export', 'The file is not a zip archive.');
    fireEvent.click(button('Import a Strava export (zip)'));
    expect(await screen.findByText('The file is not a zip archive.')).toHaveProperty('className', 'error-text');
    fireEvent.click(button('…or its unzipped folder'));
    await waitFor(() => expect(core.calls.filter((call) => call.command === 'read_strava_export')).toHaveLength(2));
    expect(dialogs(core)).toEqual([
      { title: 'The Strava export zip', multiple: false, filters: [{ name: 'Strava export', extensions: ['zip'] }] },
      { title: 'The unzipped Strava export folder', directory: true, multiple: false },
    ]);
    expect(core.calls.filter((call) => call.command === 'read_strava_export').map((call) => call.args.path)).toEqual([
      '/home/me/export.zip',
      '/home/me/export',
    ]);
    expect(onImported).not.toHaveBeenCalled();
  });

  it.each([
    ['a cancelled dialog', null],
    ['an empty choice', []],
  ])('keeps the last summary after %s', async (_, answer) => {
    const { core, onImported } = renderCard([['/home/me/a.fit'], answer]);
    fireEvent.click(button('Import activity files'));
    const summary = await screen.findByText(/^2 activities read/);
    const sent = core.calls.length;
    fireEvent.click(button('Import activity files'));
    await waitFor(() => expect(dialogs(core)).toHaveLength(2));
    expect(core.calls).toHaveLength(sent + 1);
    expect(summary.isConnected).toBe(true);
    expect(onImported).toHaveBeenCalledTimes(1);
  });

  it('shows the progress and disables every import while one runs', async () => {
    const { core } = renderCard([['/home/me/a.fit', '/home/me/b.fit'], ['/home/me/c.fit']]);
    const held = core.hold('import_activity_items');
    fireEvent.click(button('Import activity files'));
    await held.reached;
    expect(await screen.findByText('Importing 2 / 2')).toBeTruthy();
    for (const each of importButtons()) expect(each).toHaveProperty('disabled', true);
    fireEvent.click(button('Import activity files'));
    held.release();
    await screen.findByText(/^2 activities read/);
    expect(screen.queryByText(/^Importing/)).toBeNull();
    for (const each of importButtons()) expect(each).toHaveProperty('disabled', false);
    expect(dialogs(core)).toHaveLength(1);
  });

  it('offers the older snapshot only when its owner runs it, and drops the title when compact', () => {
    const { onImportSnapshot } = renderCard([]);
    expect(screen.getByText('Activities from files').className).toBe('chart-title');
    fireEvent.click(button('import it'));
    expect(onImportSnapshot).toHaveBeenCalledTimes(1);
    vi.unstubAllGlobals();
    const { container } = render(<SyncImportCard onImported={() => {}} compact />);
    expect(container.firstElementChild?.className).toBe('import-card');
    expect(container.textContent).not.toContain('Older formats');
    expect(container.textContent).not.toContain('Activities from files');
  });
});
