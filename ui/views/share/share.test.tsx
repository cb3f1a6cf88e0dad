import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Finding } from '../../engine/checks/finding';
import { makeBlock, makePlan } from '../../engine/plan/fixtures';
import { buildPlanFile, shareFileText } from '../../engine/share/planFile';
import type { Plan } from '../../engine/types';
import type { PlanPart } from '../../engine/edits/changes';
import { createFakeShellServices } from '../../testing/fakeServices';
import { ShareCard, type ShareCardProps } from './ShareCard';
import type { ShareIo } from './shareFiles';
import { athletePlanWeeks, checkSummary, planFileName, weeksToRace, withShareExtension } from './shareTexts';

const today = '2026-03-04';
const plan = makePlan({ blocks: [makeBlock({ id: 'own', name: 'Own build', startWeek: '2026-03-02', weeks: 8 })] });

describe('share texts', () => {
  it.each([
    ['Spring 10K / Build #2', 'Spring-10K-Build-2.paceloom'],
    ['?!#', 'plan.paceloom'],
    ['  Été   à Zürich_2027 ', 'Été-à-Zürich_2027.paceloom'],
    ['Plan: 東京 – マラソン', 'Plan-東京-マラソン.paceloom'],
    ['', 'plan.paceloom'],
  ])('%j is saved as %s', (title, name) => {
    expect(planFileName(title)).toBe(name);
  });

  it.each([
    ['/home/me/plan', '/home/me/plan.paceloom'],
    ['/home/me/plan.paceloom', '/home/me/plan.paceloom'],
    ['/home/me/plan.PACELOOM', '/home/me/plan.PACELOOM'],
  ])('a chosen path %s is written to %s', (chosen, written) => {
    expect(withShareExtension(chosen)).toBe(written);
  });

  it('counts the weeks to a race and keeps a plan within 10 to 24 weeks', () => {
    expect(weeksToRace(today, '2026-04-27')).toBe(9);
    const fortyAway = weeksToRace(today, '2026-12-07');
    expect(fortyAway).toBe(41);
    expect(athletePlanWeeks('16', fortyAway)).toBe(16);
    expect(athletePlanWeeks('', fortyAway)).toBe(16);
    expect(athletePlanWeeks('20', 12)).toBe(12);
    expect(athletePlanWeeks('16', 0)).toBe(16);
  });

  it('flags new hand-over findings once per title and never one that only moved', () => {
    const finding = (id: string, fields: Partial<Finding>): Finding => ({ id, rule: 'gap', severity: 'warning', title: id, detail: '', ...fields });
    const now = [finding('Gap before the race', { weekStart: '2026-02-02' })];
    const after = [
      finding('Gap before the race', { weekStart: '2026-03-02' }),
      finding('Volume jump', { id: 'v1', title: 'Volume jump', rule: 'volume-jump', weekStart: '2026-03-09' }),
      finding('Volume jump', { id: 'v2', title: 'Volume jump', rule: 'volume-jump', weekStart: '2026-03-16' }),
      finding('Far off', { rule: 'recovery', weekStart: '2026-06-01' }),
      finding('Long runs', { rule: 'long-runs-32', weekStart: '2026-03-09' }),
      finding('A note', { rule: 'taper', severity: 'info', weekStart: '2026-04-27' }),
    ];
    const summary = checkSummary(now, after, new Set(), '2026-03-02', '2026-04-27');
    expect(summary.toFlag.map((f) => f.id)).toEqual(['v1', 'A note']);
    expect(summary.otherNew.map((f) => f.id)).toEqual(['Far off', 'Long runs']);
    expect([summary.warningsNow, summary.warningsAfter]).toEqual([1, 5]);
  });
});

interface Harness {
  io: ShareIo;
  written: Map<string, string>;
  shell: ReturnType<typeof createFakeShellServices>;
}

function harness(dialogAnswers: Array<string | null>, files: Record<string, string> = {}): Harness {
  const written = new Map<string, string>();
  const shell = createFakeShellServices({ dialogAnswers });
  const io: ShareIo = {
    shell,
    readShareFile: async (path) => {
      if (!(path in files)) throw `read_share_file: ${path} could not be read`;
      return files[path];
    },
    writeShareFile: async (path, contents) => void written.set(path, contents),
  };
  return { io, written, shell };
}

/** The card over a plan that an accept changes as the page's store does; `showPlan` puts another in its place. */
function renderCard(h: Harness, fields: Partial<ShareCardProps> = {}) {
  let shown = plan;
  const showPlan = (next: Plan) => {
    shown = next;
    rerender(<ShareCard {...props} plan={shown} />);
  };
  const swapped = <T extends { id: string }>(list: T[], out: T[], into: T[]) => [...list.filter((record) => !out.some((old) => old.id === record.id)), ...into];
  const accept = async (before: PlanPart, after: PlanPart) => {
    showPlan({
      ...shown,
      blocks: swapped(shown.blocks, before.blocks, after.blocks),
      races: swapped(shown.races, before.races, after.races),
      goals: swapped(shown.goals, before.goals, after.goals),
    });
    return true;
  };
  const props: ShareCardProps = { plan, today, checksFor: () => [], onAccept: vi.fn(accept), onClose: vi.fn(), io: h.io, ...fields };
  const { rerender } = render(<ShareCard {...props} />);
  return Object.assign(props, { showPlan });
}

const typeInto = (label: string, value: string) => fireEvent.change(screen.getByLabelText(label), { target: { value } });

describe('share card, sending', () => {
  it.each([
    ['too close', '27/04/2026', 'The race is 9 weeks away: a plan needs at least 10.'],
    // Today is Wednesday 4 Mar: the Monday of this week is past, not a week away.
    ['on a day earlier this week', '02/03/2026', 'The race day is in the past: a plan needs at least 10 weeks.'],
  ])('refuses a race %s at its field, with the save off', async (_name, raceDay, message) => {
    const h = harness(['/tmp/x']);
    renderCard(h);
    typeInto("Athlete's race", 'Lyon Half 2027');
    typeInto('Race day', raceDay);
    expect(screen.getByText(message).id).toBe(screen.getByLabelText('Race day').getAttribute('aria-describedby'));
    expect(screen.queryByText(/-week plan from the library/)).toBeNull();
    const save = screen.getByRole<HTMLButtonElement>('button', { name: 'Save the plan file…' });
    expect(save.disabled).toBe(true);
    fireEvent.click(save);
    expect(h.shell.calls).toEqual([]);
  });

  it("keeps its message to the action and tab it speaks of: a changed race day or another tab drops it", async () => {
    const h = harness([]);
    renderCard(h);
    typeInto('Race day', '14/09/2026');
    fireEvent.click(screen.getByRole('button', { name: 'Save the plan file…' }));
    const noName = "Give the athlete's race a name and a date.";
    expect(await screen.findByText(noName)).toBeTruthy();
    fireEvent.click(screen.getByRole('tab', { name: 'Send my progress' }));
    expect(screen.queryByText(noName)).toBeNull();
    fireEvent.click(screen.getByRole('tab', { name: 'Send a plan' }));
    expect(screen.getByText(noName)).toBeTruthy();
    typeInto('Race day', '21/09/2026');
    expect(screen.queryByText(noName)).toBeNull();
    expect(document.querySelector('.share-message')).toBeNull();
  });

  it('saves a library plan with the extension added and names what it holds', async () => {
    const h = harness(['/home/me/lyon']);
    renderCard(h);
    typeInto("Athlete's race", 'Lyon Half 2027');
    typeInto('Race day', '14/06/2026');
    typeInto('Target time (optional)', '1:45:00');
    fireEvent.click(screen.getByRole('button', { name: 'Save the plan file…' }));
    const saved = await screen.findByText(/^Saved “Half marathon plan for Lyon Half 2027”: \d+ blocks, 1 race\. Send the file to your athlete\.$/);
    expect(saved).toBeTruthy();
    expect(h.shell.calls[0].args[0]).toEqual({
      title: 'Save the plan file',
      defaultPath: 'Half-marathon-plan-for-Lyon-Half-2027.paceloom',
      filters: [{ name: 'Paceloom plan', extensions: ['paceloom'] }],
    });
    const file = JSON.parse(h.written.get('/home/me/lyon.paceloom') as string);
    expect(file.goals).toEqual([expect.objectContaining({ label: '1:45:00 at Lyon Half 2027', targetTimeS: 6300 })]);
  });

  it('says when the chosen weeks of my plan hold no block, and a cancelled dialog shows nothing', async () => {
    const h = harness([null]);
    renderCard(h);
    fireEvent.click(screen.getByRole('button', { name: 'From my plan' }));
    typeInto('From', '01/06/2026');
    typeInto('To', '29/06/2026');
    fireEvent.click(screen.getByRole('button', { name: 'Save the plan file…' }));
    expect(await screen.findByText('Nothing to send: no blocks in those weeks.')).toBeTruthy();
    typeInto('From', '02/03/2026');
    fireEvent.click(screen.getByRole('button', { name: 'Save the plan file…' }));
    await waitFor(() => expect(h.shell.calls).toHaveLength(1));
    expect(document.querySelector('.share-message')).toBeNull();
    expect(h.written.size).toBe(0);
  });

  it('says when the weeks of my plan are the wrong way round, and keeps "Save" off', () => {
    renderCard(harness([]));
    fireEvent.click(screen.getByRole('button', { name: 'From my plan' }));
    typeInto('From', '29/06/2026');
    typeInto('To', '01/06/2026');
    expect(screen.getByText('The “To” week comes before the “From” week: swap the two dates.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Save the plan file…' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByText('Nothing to send: no blocks in those weeks.')).toBeNull();
  });

  it('ties a week message to the week field it speaks of, and the reversed weeks to both', () => {
    renderCard(harness([]));
    fireEvent.click(screen.getByRole('button', { name: 'From my plan' }));
    const describedBy = (label: string) => screen.getByLabelText(label).getAttribute('aria-describedby');
    typeInto('From', '');
    fireEvent.blur(screen.getByLabelText('From'));
    const missing = document.querySelector('.error-text');
    expect(missing?.textContent).toMatch(/^The “From” week/);
    expect([describedBy('From'), describedBy('To')]).toEqual([missing?.id, null]);
    typeInto('From', '29/06/2026');
    typeInto('To', '01/06/2026');
    const reversed = screen.getByText('The “To” week comes before the “From” week: swap the two dates.');
    expect([describedBy('From'), describedBy('To')]).toEqual([reversed.id, reversed.id]);
  });

  it('writes "an" before an 18-week plan', () => {
    renderCard(harness([]));
    typeInto('Plan length (weeks)', '18');
    expect(screen.getByText(/^An 18-week plan from the library, peaking at/)).toBeTruthy();
  });

  it("gives the suggested peak's reason, and none for a typed peak it does not explain", () => {
    renderCard(harness([]));
    const summary = () => screen.getByText(/^A 16-week plan from the library/).textContent;
    expect(summary()).toMatch(/^A 16-week plan from the library, peaking at 40 km\/week \(30 % above your current volume\)\. /);
    typeInto('Peak km/week', '70');
    expect(summary()).toMatch(/^A 16-week plan from the library, peaking at 70 km\/week\. The athlete's own paces/);
    typeInto('Peak km/week', '0');
    expect(summary()).toMatch(/^A 16-week plan from the library, peaking at 40 km\/week \(30 % above your current volume\)\. /);
  });

  it.each([
    ['Their current km/week', '1e9', 'Their current km/week must be a number from 0 to 1000.'],
    ['Peak km/week', '1001', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['Peak km/week', '5', 'Peak km/week must be a number from 15 to 1000, or 0 for the suggested peak.'],
    ['Plan length (weeks)', '12.5', 'Plan length (weeks) must be a whole number from 10 to 24.'],
  ])('previews nothing from %s typed as %j and will not save: the field refuses it with its bound', (label, text, message) => {
    renderCard(harness([]));
    typeInto(label, text);
    expect(screen.getByText(message).id).toBe(screen.getByLabelText(label).getAttribute('aria-describedby'));
    expect(screen.queryByText(/plan from the library, peaking at/)).toBeNull();
    expect((screen.getByRole('button', { name: 'Save the plan file…' }) as HTMLButtonElement).disabled).toBe(true);
    typeInto(label, '');
    expect(screen.getByText(/^A 16-week plan from the library, peaking at/)).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Save the plan file…' }) as HTMLButtonElement).disabled).toBe(false);
  });

  it.each([
    ['no time', '1h45', 'Target time must look like 1:55:00 or 3:59:00.'],
    ['seconds past 59', '1:45:60', 'Target time must look like 1:55:00 or 3:59:00.'],
    ['a half marathon in 3:30', '3:30', "Lyon Half 2027 in 3:30 isn't a plausible result."],
  ])('refuses a target time of %s at its field: no preview, and no file is saved', (_, text, message) => {
    const h = harness(['/home/me/lyon']);
    renderCard(h);
    typeInto("Athlete's race", 'Lyon Half 2027');
    typeInto('Race day', '14/06/2026');
    typeInto('Target time (optional)', text);
    const target = screen.getByLabelText('Target time (optional)') as HTMLInputElement;
    expect(target.value).toBe(text);
    expect(screen.getByText(message).id).toBe(target.getAttribute('aria-describedby'));
    expect(screen.queryByText(/plan from the library, peaking at/)).toBeNull();
    const save = screen.getByRole('button', { name: 'Save the plan file…' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.click(save);
    expect(h.shell.calls).toEqual([]);
    expect(screen.getAllByText(message)).toHaveLength(1);
  });

  it('keeps the typed days of the weeks, and will not save while a date is no day, saying why', () => {
    renderCard(harness([]));
    const save = () => screen.getByRole('button', { name: 'Save the plan file…' }) as HTMLButtonElement;
    typeInto('Race day', '30/02/2027');
    expect(save().disabled).toBe(true);
    expect(screen.getByText("Give the athlete's race a name and a date.")).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'From my plan' }));
    typeInto('From', '04/03/2026');
    expect((screen.getByLabelText('From') as HTMLInputElement).value).toBe('04/03/2026');
    typeInto('To', '');
    expect(screen.getByText('The “To” week is required.')).toBeTruthy();
    typeInto('To', '31/06/2026');
    expect(screen.getByText('The “To” week: type a real day as dd/mm/yyyy.')).toBeTruthy();
    expect(save().disabled).toBe(true);
    typeInto('To', '1/7/26');
    expect(save().disabled).toBe(false);
  });

  it('saves a progress file under the sender\'s name', async () => {
    const h = harness(['/home/me/progress']);
    const progress = { activities: [], tests: [], fitness: { vdot: 50, label: '5K reference result' }, lthrTests: [] };
    renderCard(h, { progress });
    fireEvent.click(screen.getByRole('tab', { name: 'Send my progress' }));
    typeInto('Your name', ' Sam ');
    fireEvent.click(screen.getByRole('button', { name: 'Save the progress file…' }));
    expect(await screen.findByText('Saved your progress for 8 weeks. Send the file to your coach.')).toBeTruthy();
    expect(h.shell.calls[0].args[0]).toMatchObject({ defaultPath: 'Sam-progress-2026-03-04.paceloom' });
    const file = JSON.parse(h.written.get('/home/me/progress.paceloom') as string);
    expect([file.kind, file.athlete, file.weeks.length]).toEqual(['paceloom-progress', 'Sam', 8]);
  });

  it('waits for the activities before a progress file', async () => {
    renderCard(harness([]));
    fireEvent.click(screen.getByRole('tab', { name: 'Send my progress' }));
    expect(screen.getByRole('button', { name: 'Save the progress file…' })).toHaveProperty('disabled', true);
  });
});

describe('share card, a press made twice', () => {
  const progress = { activities: [], tests: [], fitness: { vdot: 50, label: '5K reference result' }, lthrTests: [] };
  it.each([
    ['Save the plan file…', 'Send a plan'],
    ['Save the progress file…', 'Send my progress'],
    ['Choose a .paceloom file…', 'Open a file'],
  ])('opens one dialog for "%s" pressed twice before it shows', async (name, tab) => {
    const h = harness([null, null]);
    renderCard(h, { progress });
    fireEvent.click(screen.getByRole('tab', { name: tab }));
    if (tab === 'Send a plan') {
      typeInto("Athlete's race", 'Lyon Half 2027');
      typeInto('Race day', '14/06/2026');
    }
    const button = screen.getByRole('button', { name });
    fireEvent.click(button);
    fireEvent.click(button);
    await act(async () => {});
    expect(h.shell.calls).toHaveLength(1);
    fireEvent.click(screen.getByRole('button', { name }));
    await act(async () => {});
    expect(h.shell.calls).toHaveLength(2);
  });
});

describe('share card, opening', () => {
  const received = buildPlanFile(
    makePlan({ blocks: [makeBlock({ id: 'c1', name: 'Coach block', startWeek: '2026-03-16', weeks: 4 })] }),
    '2026-03-16',
    '2026-04-06',
    { title: 'Spring block', from: 'Coach Ana', exportedAt: '2026-03-01' },
  );

  it.each([
    ['a text that is not JSON', 'hello', "This isn't a Paceloom file (not JSON)."],
    ['a progress file from a newer version', JSON.stringify({ kind: 'paceloom-progress', version: 2 }), 'This progress file comes from a newer Paceloom: update the app to open it.'],
    [
      'a plan whose race is on a day the store does not keep',
      shareFileText({ ...received, races: [{ id: 'r', name: 'Far race', date: '2150-01-01', lane: 'run', priority: 'A' }] }),
      'This plan file has an invalid race.',
    ],
    [
      'a plan whose race, still ahead of today, has a result',
      shareFileText({ ...received, races: [{ id: 'r', name: 'Spring 10K', date: '2026-03-22', lane: 'run', distanceM: 10_000, priority: 'A', resultTimeS: 2400 }] }),
      'This plan file has an invalid race.',
    ],
    [
      'a plan whose block starts on a Monday the store does not keep',
      shareFileText({ ...received, blocks: [{ ...received.blocks[0], startWeek: '2149-12-29' }] }),
      'This plan file has an invalid block.',
    ],
  ])('reports %s', async (_name, text, message) => {
    renderCard(harness(['/f.paceloom'], { '/f.paceloom': text }));
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    expect(await screen.findByText(message)).toBeTruthy();
  });

  it('previews a progress file with a week it cannot show, leaving that week out of the table and the totals', async () => {
    const week = { weekStart: '2026-02-23', block: 'Base', plannedKm: 40, doneKm: 38, runs: 4, longestRunKm: 14, mix: { easy: 200, moderate: 20, hard: 10, unknown: 0 }, rideKm: 0 };
    const progress = {
      kind: 'paceloom-progress', version: 1, exportedAt: '2026-03-04', athlete: 'Sam', from: '2026-02-23', to: '2026-03-08',
      weeks: [week, { weekStart: '2026-03-02', block: null, plannedKm: 40, doneKm: 1e9 }],
      tests: [], races: [], fitness: { vdot: 50, basis: 'a test', fiveKS: 1197, marathonS: 11_280 },
    };
    renderCard(harness(['/p.paceloom'], { '/p.paceloom': JSON.stringify(progress) }));
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    const table = await screen.findByRole('table');
    expect(within(table).getAllByRole('row')).toHaveLength(2);
    expect(screen.getByText(/progress from 23 Feb 2026 to 23 Feb 2026/)).toBeTruthy();
  });

  it('hands the keyboard on as choosing, accepting and cancelling take their own buttons away', async () => {
    const press = (button: HTMLElement) => {
      button.focus();
      fireEvent.click(button);
    };
    renderCard(harness(['/f.paceloom', '/f.paceloom', '/f.paceloom'], { '/f.paceloom': shareFileText(received) }));
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    press(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    await screen.findByRole('button', { name: 'Accept this plan' });
    await waitFor(() => expect(document.activeElement?.closest('.share-preview')).toBeTruthy());
    press(screen.getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Choose a .paceloom file…' })));
    press(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    press(await screen.findByRole('button', { name: 'Accept this plan' }));
    await screen.findByText(/is now your plan/);
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Choose a .paceloom file…' })));
    // Choosing again takes the accepted line away first, a render of its own before the preview comes.
    press(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    await screen.findByRole('button', { name: 'Accept this plan' });
    await waitFor(() => expect(document.activeElement?.closest('.share-preview')).toBeTruthy());
  });

  it('previews a plan, shortens the block it cuts and accepts it as one change', async () => {
    const h = harness(['/f.paceloom'], { '/f.paceloom': shareFileText(received) });
    const props = renderCard(h);
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    expect(await screen.findByText('Spring block')).toBeTruthy();
    expect(screen.getByText('Own build: ends before 16 Mar 2026, resumes on 13 Apr 2026')).toBeTruthy();
    expect(screen.getByText('Coach block: 16 Mar 2026, 4 wk, 40→60 km')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Choose a .paceloom file…' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Accept this plan' }));
    expect(await screen.findByText('“Spring block” is now your plan from 16 Mar 2026 to 6 Apr 2026. Undo brings your previous plan back.')).toBeTruthy();
    expect(props.onAccept).toHaveBeenCalledTimes(1);
    const [before, after, label] = (props.onAccept as ReturnType<typeof vi.fn>).mock.calls[0];
    expect(label).toBe('accept “Spring block”');
    expect(before.blocks.map((b: Plan['blocks'][number]) => b.id)).toEqual(['own']);
    expect(after.blocks.map((b: Plan['blocks'][number]) => b.name)).toEqual(['Own build', 'Own build', 'Coach block']);
  });

  it('takes back the accepted line once an undo puts the previous plan back', async () => {
    const props = renderCard(harness(['/f.paceloom'], { '/f.paceloom': shareFileText(received) }));
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Accept this plan' }));
    await screen.findByText(/is now your plan/);
    act(() => props.showPlan(plan));
    expect(screen.queryByText(/is now your plan/)).toBeNull();
  });

  it('lists under Adds exactly the goals accepting stores: none for a race the file lacks', async () => {
    const goals = [
      { kind: 'race', id: 'g1', label: 'Sub 40', raceId: 'missing', targetTimeS: 2400 },
      { kind: 'consistency', id: 'g2', label: '40 a week', lane: 'run', minWeeklyKm: 40 },
    ];
    const props = renderCard(harness(['/f.paceloom'], { '/f.paceloom': shareFileText({ ...received, goals }) }));
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    expect(await screen.findByText('Goal: 40 a week')).toBeTruthy();
    expect(screen.queryByText('Goal: Sub 40')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Accept this plan' }));
    await screen.findByText(/is now your plan/);
    const [, after] = (props.onAccept as ReturnType<typeof vi.fn>).mock.calls[0];
    expect(after.goals.map((g: Plan['goals'][number]) => g.label)).toEqual(['40 a week']);
  });

  it('shows the accept running, takes one press, and keeps the preview when the plan was not stored', async () => {
    let answer = (_stored: boolean) => {};
    const onAccept = vi.fn(() => new Promise<boolean>((resolve) => (answer = resolve)));
    const props = renderCard(harness(['/f.paceloom'], { '/f.paceloom': shareFileText(received) }), { onAccept });
    fireEvent.click(screen.getByRole('tab', { name: 'Open a file' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose a .paceloom file…' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Accept this plan' }));
    const working = screen.getByRole('button', { name: 'Accepting…' });
    expect(working.getAttribute('aria-busy')).toBe('true');
    expect(working).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', true);
    fireEvent.click(working);
    await act(async () => answer(false));
    expect(await screen.findByText('“Spring block” was not accepted. Nothing was changed.')).toBeTruthy();
    expect(props.onAccept).toHaveBeenCalledTimes(1);
    expect(screen.queryByText(/is now your plan/)).toBeNull();
    expect(screen.getByRole('button', { name: 'Accept this plan' })).toBeTruthy();
  });
});
