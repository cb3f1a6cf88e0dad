import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeRow } from '../engine/activities/activityFixtures';
import { makePlan, makeRace } from '../engine/plan/fixtures';
import type { ActivityRow, DailyHealth, SettingEntry } from '../engine/types';
import { App } from './App';
import { type FakeCoreState, installFakeCore } from '../testing/fakeCore';
import { todayIso } from '../platform/widgets/today';

afterEach(() => {
  vi.unstubAllGlobals();
  document.documentElement.removeAttribute('data-theme');
});

const runs = [
  makeRow({ id: 'strava:1', start_local: '2024-09-01T07:00:00' }),
  makeRow({ id: 'garmin:2', start_local: '2026-03-02T18:30:00', source: 'garmin' }),
];

const heading = () => screen.getByRole('heading', { level: 1 }).textContent;
const button = (name: string | RegExp) => screen.getByRole('button', { name });

async function start(state: Partial<FakeCoreState> = {}, { strict = false } = {}) {
  const core = installFakeCore({ activities: runs, ...state });
  render(strict ? <StrictMode><App /></StrictMode> : <App />);
  await waitFor(() => expect(screen.queryByText('Loading your training…')).toBeNull());
  return core;
}

describe('loading', () => {
  it('shows the loading mark until the data is in, then the activity span', async () => {
    const core = installFakeCore({ activities: runs });
    const plan = core.hold('get_plan');
    render(<App />);
    expect(screen.getByText('Loading your training…')).toBeTruthy();
    expect(screen.getByRole('img', { name: 'Loading' })).toBeTruthy();
    plan.release();
    expect(await screen.findByText('2 activities from 1 Sept 2024 to 2 Mar 2026 · activity data: Garmin Connect')).toBeTruthy();
    expect(heading()).toBe('Where I stand');
  });

  it('reads the settings, the six lists and the health days together, the long list last, then writes the legacy defaults in one write', async () => {
    const core = await start({ settings: { plan_seeded: '1', onboarded: '1', last_seen_version: '0.10.6' } });
    // The update check and the release notes read the settings too, as the reload starts.
    const names = core.commands().filter((name) => !/garmin|metrics|file_ids|shell\//.test(name));
    const reads = names.indexOf('get_settings');
    // The core answers in the order sent: nothing small waits behind the activities.
    expect(names.slice(reads, reads + 7)).toEqual(
      ['get_settings', 'get_plan', 'list_week_edits', 'list_fitness_tests', 'list_ignored_findings', 'list_health', 'list_activities'],
    );
    const writes = names.indexOf('set_settings');
    expect(writes).toBeGreaterThan(reads + 6);
    expect(names.slice(writes, writes + 2)).toEqual(['set_settings', 'get_settings']);
    expect(names.filter((name) => name.startsWith('set_setting'))).toEqual(['set_settings']);
    const written = core.calls.find((call) => call.command === 'set_settings')?.args.settings as SettingEntry[];
    expect(written.map((entry) => entry.key)).toEqual(['legacy_defaults_saved', 'ref_distance', 'ref_time_s', 'ref_date', 'hr_max']);
  });

  it('asks for the health days without waiting for the activities, and paints once both are in', async () => {
    const core = installFakeCore({ activities: runs, health: [{ date: todayIso(), restingHr: 50 } as DailyHealth] });
    const activities = core.hold('list_activities');
    render(<App />);
    await activities.reached;
    expect(core.commands()).toContain('list_health');
    expect(screen.getByText('Loading your training…')).toBeTruthy();
    activities.release();
    expect(await screen.findByText(/^2 activities from/)).toBeTruthy();
  });

  it('goes on without health days when they fail', async () => {
    installFakeCore({ activities: runs }).fail('list_health', 'no health table');
    render(<App />);
    expect(await screen.findByText(/^2 activities from/)).toBeTruthy();
    expect(screen.queryByRole('alert')?.textContent).toBe('');
  });

  it('keeps the loading screen and shows the error text as it is when a list fails', async () => {
    installFakeCore({ activities: runs }).fail('get_plan', 'database is locked');
    render(<App />);
    const alert = await screen.findByRole('alert');
    await waitFor(() => expect(alert.textContent).toContain('database is locked'));
    expect(within(alert).getByText('database is locked')).toBeTruthy();
    expect(screen.getByText('Loading your training…')).toBeTruthy();
  });

  it('leaves out stored records it cannot use, says so once, and reaches every view', async () => {
    const unreadable = null as unknown as ActivityRow;
    const core = await start({
      activities: [makeRow({ id: 'year 0', start_local: '0000-01-01T00:00:00' }), ...runs, unreadable, makeRow({ id: 'old', start_local: 'nan' })],
      plan: makePlan({ races: [makeRace({ date: '9999-12-31' })] }),
      tests: [{ id: 't', date: '0000-01-01', distanceM: 5000, durationS: 1200 }],
      health: [{ date: '9999-12-31' } as DailyHealth],
      garminStatus: { hasKey: true, keySource: 'settings', lastSync: null, syncOnStart: false },
      syncSummary: { fetched: 1, inserted: 0, updated: 0, stravaMerged: 0, totalInDb: 4, healthDays: 0, healthError: null, skipped: [] },
      settings: { onboarded: '1', last_seen_version: '0.10.6', garmin_last_sync: 'x' },
    });
    expect(await screen.findByText(/^2 activities from 1 Sept 2024 to 2 Mar 2026/)).toBeTruthy();
    const status = () => screen.getAllByRole('status').find((region) => region.classList.contains('banner-slot'))?.textContent;
    expect(status()).toBe('3 activities, 1 race, 1 fitness test and 1 health day could not be read and are left out.×');

    // The sync's reload leaves the same records out and says nothing of them again.
    fireEvent.click(button('Sync Garmin'));
    await waitFor(() => expect(core.commands().filter((name) => name === 'get_plan')).toHaveLength(2));
    await waitFor(() => expect(status()).toBe('Garmin: 1 activity checked, 0 new, 0 updated. 4 in total.×'));

    const user = userEvent.setup();
    for (const view of ['Macro plan', 'Season', 'Week', 'Settings', 'Where I stand']) {
      await user.click(button(view));
      expect(heading()).toBe(view);
      expect(screen.queryByText('Loading your training…')).toBeNull();
    }
    expect(screen.queryByRole('alert')?.textContent).toBe('');
  });

  it('offers Garmin and the snapshot import when there are no activities, and imports a chosen file once, pressed twice', async () => {
    const core = await start({
      activities: [],
      dialogAnswers: ['/home/me/snapshot.jsonl', '/home/me/other.jsonl'],
      importSummary: { read: 3, inserted: 2, updated: 1, invalid: 1, errors: [], total_in_db: 3 },
    });
    expect(screen.getByRole('heading', { name: 'No activities yet' })).toBeTruthy();
    core.state.activities = runs;
    fireEvent.click(button('Import a Strava snapshot'));
    fireEvent.click(button('Import a Strava snapshot'));
    expect(await screen.findByText('Imported 3 activities: 2 new, 1 updated, 1 invalid line skipped. 3 in total.')).toBeTruthy();
    await screen.findByText(/^2 activities from/);
    expect(core.calls.find((call) => call.command === 'shell/dialog/open')?.args).toEqual({
      title: 'Import Strava snapshot',
      multiple: false,
      filters: [{ name: 'Strava snapshot (JSON Lines)', extensions: ['jsonl'] }],
    });
    expect(core.calls.filter((call) => call.command === 'import_strava_snapshot').map((call) => call.args)).toEqual([{ path: '/home/me/snapshot.jsonl' }]);
    expect(core.commands().filter((name) => name === 'shell/dialog/open')).toHaveLength(1);
  });

  it("drops the last import's summary once another file is chosen, so a failure is not read beside it", async () => {
    const core = await start({
      activities: [],
      dialogAnswers: ['/home/me/a.jsonl', '/home/me/b.jsonl'],
      importSummary: { read: 3, inserted: 3, updated: 0, invalid: 0, errors: [], total_in_db: 3 },
    });
    fireEvent.click(button('Import a Strava snapshot'));
    expect(await screen.findByText('Imported 3 activities: 3 new, 0 updated. 3 in total.')).toBeTruthy();
    core.fail('import_strava_snapshot', 'Cannot read /home/me/b.jsonl: stream did not contain valid UTF-8');
    fireEvent.click(button('Import a Strava snapshot'));
    expect(await screen.findByText('Cannot read /home/me/b.jsonl: stream did not contain valid UTF-8')).toBeTruthy();
    expect(screen.getByRole('status').textContent).toBe('');
  });

  it('ends the import silently when the dialog is cancelled', async () => {
    const core = await start({ activities: [] });
    fireEvent.click(button('Import a Strava snapshot'));
    await waitFor(() => expect(core.commands()).toContain('shell/dialog/open'));
    expect(core.commands()).not.toContain('import_strava_snapshot');
    expect(screen.getByRole('status').textContent).toBe('');
  });
});

describe('Garmin sync', () => {
  const withKey = { hasKey: true, keySource: 'settings', lastSync: null, syncOnStart: true };
  const summary = { fetched: 14, inserted: 2, updated: 0, stravaMerged: 0, totalInDb: 812, healthDays: 0, healthError: null, skipped: [] };

  it('runs once at start-up under strict mode, fully until a full sync has been done, then reloads and fetches files', async () => {
    const core = await start({ garminStatus: withKey, syncSummary: summary }, { strict: true });
    expect(await screen.findByText('Garmin: 14 activities checked, 2 new, 0 updated. 812 in total.')).toBeTruthy();
    await waitFor(() => expect(core.commands()).toContain('garmin_fetch_files'));
    const syncs = core.calls.filter((call) => call.command === 'garmin_sync');
    expect(syncs).toHaveLength(1);
    expect(syncs[0].args.full).toBe(true);
    expect(core.calls.find((call) => call.command === 'garmin_fetch_files')?.args.max).toBe(25);
    const order = core.commands();
    expect(order.lastIndexOf('get_plan')).toBeGreaterThan(order.indexOf('garmin_sync'));
  });

  it.each([
    ['without a key', { ...withKey, hasKey: false }],
    ['without sync on start', { ...withKey, syncOnStart: false }],
  ])('does not sync at start-up %s', async (_name, garminStatus) => {
    const core = await start({ garminStatus });
    await waitFor(() => expect(core.commands()).toContain('garmin_status'));
    expect(core.commands()).not.toContain('garmin_sync');
  });

  it('keeps a missing key quiet at start-up but shows other sync failures', async () => {
    const quiet = await start({ garminStatus: withKey, settings: { onboarded: '1', garmin_full_sync: '1' } });
    quiet.fail('garmin_sync', 'No Garmin key stored.');
    await waitFor(() => expect(quiet.commands()).toContain('garmin_sync'));
    expect(screen.getByRole('alert').textContent).toBe('');
    expect(quiet.calls.find((call) => call.command === 'garmin_sync')?.args.full).toBe(false);
  });

  it('shows "Garmin sync:" and the error of a failed start-up sync', async () => {
    const core = installFakeCore({ activities: runs, garminStatus: withKey });
    core.fail('garmin_sync', 'Garmin answered 503');
    render(<App />);
    expect(await screen.findByText('Garmin sync: Garmin answered 503')).toBeTruthy();
  });

  it('keeps the notice of records left out when the start-up sync fails', async () => {
    const core = installFakeCore({ activities: runs, garminStatus: withKey, tests: [{ id: 't', date: '0000-01-01', distanceM: 5000, durationS: 1200 }] });
    core.fail('garmin_sync', 'Garmin answered 503');
    const status = core.hold('garmin_status');
    render(<App />);
    expect(await screen.findByText('1 fitness test could not be read and is left out.')).toBeTruthy();
    status.release();
    expect(await screen.findByText('Garmin sync: Garmin answered 503')).toBeTruthy();
    expect(screen.getByText('1 fitness test could not be read and is left out.')).toBeTruthy();
  });

  it('syncs from the top bar with a key, and shows Settings with a hint without one', async () => {
    const core = await start({ settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' }, syncSummary: summary });
    const sync = button('Sync Garmin');
    expect(sync.title).toBe('Fetch the last 14 days from Garmin Connect');
    fireEvent.click(sync);
    expect(await screen.findByText('Add your Garmin personal API key to sync your activities.')).toBeTruthy();
    expect(heading()).toBe('Settings');

    core.state.garminStatus = { ...withKey, syncOnStart: false };
    const held = core.hold('garmin_sync');
    fireEvent.click(button('Sync Garmin'));
    await held.reached;
    expect(await screen.findByRole('button', { name: /Syncing…/ })).toHaveProperty('disabled', true);
    held.release();
    expect(await screen.findByText(/^Garmin: 14 activities checked/)).toBeTruthy();
    expect(core.calls.find((call) => call.command === 'garmin_sync')?.args.full).toBe(false);
    await waitFor(() => expect(button('Sync Garmin')).toHaveProperty('disabled', false));
  });

  it('drops the last sync\'s summary when a sync starts, and gives the focus back to "Sync Garmin" once it is over', async () => {
    const core = await start({
      settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' },
      garminStatus: { ...withKey, syncOnStart: false },
      syncSummary: summary,
    });
    fireEvent.click(button('Sync Garmin'));
    expect(await screen.findByText(/^Garmin: 14 activities checked/)).toBeTruthy();
    await waitFor(() => expect(button('Sync Garmin')).toHaveProperty('disabled', false));
    core.fail('garmin_sync', 'Garmin answered 503');
    const sync = button('Sync Garmin');
    sync.focus();
    fireEvent.click(sync);
    // WebKit takes the focus off a button that turns disabled.
    sync.blur();
    expect(await screen.findByText('Garmin sync: Garmin answered 503')).toBeTruthy();
    expect(screen.queryByText(/^Garmin: 14 activities checked/)).toBeNull();
    await waitFor(() => expect(document.activeElement).toBe(button('Sync Garmin')));
  });

  it('shows every optional part of the summary, and nothing for a failing file download', async () => {
    const core = await start({
      settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' },
      garminStatus: { ...withKey, syncOnStart: false },
      syncSummary: { ...summary, stravaMerged: 3, healthDays: 30, healthError: 'HTTP 429' },
    });
    core.fail('garmin_fetch_files', 'Garmin answered 500');
    fireEvent.click(button('Sync Garmin'));
    expect(
      await screen.findByText(
        'Garmin: 14 activities checked, 2 new, 0 updated, 3 Strava activities merged with their Garmin twin. 812 in total. Health data: 30 days. Health data could not be fetched: HTTP 429',
      ),
    ).toBeTruthy();
    await waitFor(() => expect(core.commands()).toContain('garmin_fetch_files'));
    await waitFor(() => expect(button('Sync Garmin')).toHaveProperty('disabled', false));
    expect(screen.getByRole('alert').textContent).toBe('');
  });

  it('shows a missing key from a sync the user asked for', async () => {
    const core = await start({
      settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' },
      garminStatus: { ...withKey, syncOnStart: false },
    });
    core.fail('garmin_sync', 'No Garmin key stored.');
    fireEvent.click(button('Sync Garmin'));
    expect(await screen.findByText('Garmin sync: No Garmin key stored.')).toBeTruthy();
  });

  it('keeps what is shown when the reload after a sync fails, and starts no metrics pass for unchanged data', async () => {
    const core = await start({
      settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' },
      garminStatus: { ...withKey, syncOnStart: false },
      syncSummary: summary,
    });
    // Only a metrics pass lists the activity files.
    await waitFor(() => expect(core.commands()).toContain('list_activity_file_ids'));
    fireEvent.click(button('Sync Garmin'));
    await waitFor(() => expect(core.commands()).toContain('garmin_fetch_files'));
    expect(core.commands().filter((name) => name === 'list_activity_file_ids')).toHaveLength(1);

    core.state.activities = [runs[0]];
    core.fail('list_week_edits', 'database is locked');
    fireEvent.click(button('Sync Garmin'));
    const alert = await screen.findByRole('alert');
    await waitFor(() => expect(within(alert).queryByText('database is locked')).toBeTruthy());
    expect(screen.getByText(/^2 activities from/)).toBeTruthy();
  });

  it('shows the failure of the Garmin status from the top bar', async () => {
    const core = await start({ settings: { onboarded: '1', garmin_last_sync: '2026-03-01T10:00:00' } });
    core.fail('garmin_status', 'database is locked');
    fireEvent.click(button('Sync Garmin'));
    expect(await screen.findByText('Garmin sync: database is locked')).toBeTruthy();
  });

  it('offers the import in Settings before Garmin has ever synced', async () => {
    await start();
    const importButton = button('Import activities');
    expect(importButton.title).toBe('Import a Strava export or activity files, or connect Garmin, in Settings');
    fireEvent.click(importButton);
    expect(heading()).toBe('Settings');
  });
});

describe('banners', () => {
  it('"Report this" clears the error and opens Settings', async () => {
    installFakeCore({ activities: runs }).fail('list_activities', 'disk I/O error');
    render(<App />);
    const alert = await screen.findByRole('alert');
    await within(alert).findByText('disk I/O error');
    fireEvent.click(within(alert).getByRole('button', { name: 'Report this' }));
    expect(heading()).toBe('Settings');
    expect(screen.getByRole('alert').textContent).toBe('');
  });

  it('closes the status banner', async () => {
    await start({ settings: { onboarded: '1', last_seen_version: '0.10.6', garmin_last_sync: 'x' } });
    fireEvent.click(button('Sync Garmin'));
    // The Settings view it leads to has status lines of its own: the banner is the one that says this.
    const text = await screen.findByText('Add your Garmin personal API key to sync your activities.');
    const status = text.closest<HTMLElement>('[role="status"]')!;
    const dismiss = within(status).getByRole('button', { name: 'Dismiss' });
    dismiss.focus();
    fireEvent.click(dismiss);
    expect(status.textContent).toBe('');
    // The "×" went with its banner: the keyboard goes on from the view's heading.
    expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 }));
  });
});

describe('a window left open overnight', () => {
  afterEach(() => vi.useRealTimers());
  const weekShown = () => screen.getByText(/^Week of /).textContent;

  it.each([
    ['follows the day into the next week from the current one, shown after', null, 'Where I stand', 'Week of 21 Dec 2026'],
    ['keeps a week the user went to', 'Previous week', 'Where I stand', 'Week of 7 Dec 2026'],
    ['keeps the week it shows while the day moves on', null, 'Week', 'Week of 14 Dec 2026'],
  ])('the Week view %s', async (_, pressed, shownAtMidnight, after) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 20, 23, 59, 0));
    await start();
    fireEvent.click(button('Week'));
    await screen.findByText(/^Week of /);
    if (pressed) fireEvent.click(button(pressed));
    fireEvent.click(button(shownAtMidnight));
    // Back to the window after midnight, Sunday's night over.
    vi.setSystemTime(new Date(2026, 11, 21, 7, 30, 0));
    act(() => void window.dispatchEvent(new Event('focus')));
    fireEvent.click(button('Week'));
    expect(weekShown()).toBe(after);
    // "This week" goes to the new current week, which the view then follows again.
    fireEvent.click(button('This week'));
    expect(weekShown()).toBe('Week of 21 Dec 2026');
  });
});

// The Methods view is large for jsdom: its first render gets time.
describe('views', () => {
  it('switches views from the sidebar; a mouse click drops the focus, the keyboard keeps it', async () => {
    await start();
    const user = userEvent.setup();
    await user.click(button('Week'));
    expect(heading()).toBe('Week');
    expect(button('Week').className).toBe('nav active');
    expect(document.activeElement).not.toBe(button('Week'));

    button('Season').focus();
    await user.keyboard('{Enter}');
    expect(heading()).toBe('Season');
    expect(document.activeElement).toBe(button('Season'));

    await user.click(button('Methods'));
    expect(heading()).toBe('Methods');
  });

  it('opens the setup when asked for again, without Undo there, and lets the sidebar leave it', async () => {
    await start({ settings: { onboarded: 'again' } });
    await waitFor(() => expect(heading()).toBe('Setup'));
    expect(screen.queryByRole('button', { name: /^Undo/ })).toBeNull();
    fireEvent.click(button('Macro plan'));
    expect(heading()).toBe('Macro plan');
    expect(button(/^Undo/)).toHaveProperty('disabled', true);
  });

  it('opens the setup from "Run the setup again" even when it is due already and was left, the keyboard on its heading', async () => {
    const core = await start({ settings: { onboarded: 'again' } });
    await waitFor(() => expect(heading()).toBe('Setup'));
    fireEvent.click(button('Settings'));
    expect(heading()).toBe('Settings');
    const again = await screen.findByRole('button', { name: 'Run the setup again' });
    again.focus();
    fireEvent.click(again);
    await waitFor(() => expect(heading()).toBe('Setup'));
    expect(core.state.settings.onboarded).toBe('again');
    // The pressed link went with Settings: the keyboard goes on from the new view's heading.
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('heading', { level: 1 })));
  });

  it.each([
    ['light', 'light'],
    ['system', 'system'],
    ['blue', 'dark'],
    [undefined, 'dark'],
  ])('theme setting %s shows the %s theme', async (theme, attribute) => {
    document.documentElement.style.background = '#090D11';
    await start({ settings: theme === undefined ? { onboarded: '1' } : { onboarded: '1', theme } });
    await waitFor(() => expect(document.documentElement.getAttribute('data-theme')).toBe(attribute));
    expect(document.documentElement.style.background).toBe('');
  });
});
