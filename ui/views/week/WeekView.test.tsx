import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { makeActivity } from '../../engine/activities/activityFixtures';
import { other } from '../../engine/checks/sessionFixtures';
import { deriveTraining, planningContextOf } from '../../engine/model/trainingModel';
import { makeBlock, makePlan } from '../../engine/plan/fixtures';
import type { Plan, Session, WeekEdits } from '../../engine/types';
import { addDays, addWeeks } from '../../engine/dates/dates';
import { isoToDmy } from '../../engine/dates/dateInput';
import { addSessionPresets, presetSession } from './grid/addPresets';
import { WeekView, type WeekViewProps } from './WeekView';

const monday = '2026-03-09';
const today = '2026-03-11';
const basePlan = makePlan({ blocks: [makeBlock({ kind: 'base', name: 'Aerobic base', startWeek: '2026-02-23', weeks: 6, startKm: 40, peakKm: 50 })] });

function propsFor(plan: Plan, fields: Partial<WeekViewProps> = {}): WeekViewProps {
  const activities = [makeActivity({ id: 'a1', startLocal: '2026-03-10T07:00:00', distanceM: 8000, movingTimeS: 2700 })];
  return {
    plan,
    activities,
    training: deriveTraining(plan, activities, [], {}, today),
    today,
    weekStart: '2026-03-12',
    onWeekChange: vi.fn(),
    editsByWeek: new Map(),
    onSaveEdits: vi.fn(async () => true),
    ignored: new Set(),
    onSetIgnored: vi.fn(),
    onOpenBlock: vi.fn(),
    onOpenSeason: vi.fn(),
    actualWeeks: new Map(),
    metrics: new Map(),
    hr: null,
    ...fields,
  };
}

const edits = (fields: Partial<WeekEdits>): Map<string, WeekEdits> => new Map([[monday, { weekStart: monday, sessions: {}, added: [], ...fields }]]);

beforeEach(() => {
  vi.stubGlobal('fetch', async () => new Response('[]', { status: 200, headers: { 'content-type': 'application/json' } }));
});
afterEach(() => vi.unstubAllGlobals());

describe('WeekView edits', () => {
  it('offers Reset week only with edits, alternative choices included, and sends empty edits', () => {
    const { rerender } = render(<WeekView {...propsFor(basePlan)} />);
    expect(screen.queryByRole('button', { name: 'Reset week' })).toBeNull();
    const props = propsFor(basePlan, { editsByWeek: edits({ sessions: { any: { choice: { type: 'threshold', format: 1 } } } }) });
    rerender(<WeekView {...props} />);
    fireEvent.click(screen.getByRole('button', { name: 'Reset week' }));
    expect(props.onSaveEdits).toHaveBeenCalledWith({ weekStart: monday, sessions: {}, added: [] });
  });

  it('shows the no-block banner only while the week has no running block and no run', () => {
    const plan = makePlan();
    const { rerender } = render(<WeekView {...propsFor(plan)} />);
    expect(screen.getByText(/No running block covers this week/)).toBeTruthy();
    const added = presetSession('easy', 10, { plan, monday, day: 1, context: planningContextOf(propsFor(plan).training) });
    rerender(<WeekView {...propsFor(plan, { editsByWeek: edits({ added: [{ ...added, added: true }] }) })} />);
    expect(screen.queryByText(/No running block covers this week/)).toBeNull();
  });

  it('adds a preset on the chosen day and selects it', () => {
    const props = propsFor(basePlan);
    render(<WeekView {...props} />);
    const thursday = screen.getByLabelText('Thu 12 Mar');
    fireEvent.click(within(thursday).getByRole('button', { name: '+ Add' }));
    expect(within(thursday).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(addSessionPresets.map((preset) => preset.label));
    fireEvent.click(within(thursday).getByRole('menuitem', { name: 'Ride' }));
    const saved: WeekEdits = vi.mocked(props.onSaveEdits).mock.calls[0][0];
    expect(saved.added).toHaveLength(1);
    expect(saved.added[0]).toMatchObject({ sport: 'ride', title: 'Ride 50 km', km: 50, date: '2026-03-12', plannedDate: '2026-03-12', added: true, edited: false });
    expect(saved.added[0].durationS).toBeCloseTo((50 / 27) * 3600);
    expect(screen.queryByRole('menuitem')).toBeNull();
  });

  it('walks the + Add menu with the arrow keys, Home and End, and keeps them from the week', () => {
    const props = propsFor(basePlan);
    render(<WeekView {...props} />);
    const thursday = screen.getByLabelText('Thu 12 Mar');
    fireEvent.click(within(thursday).getByRole('button', { name: '+ Add' }));
    const items = within(thursday).getAllByRole('menuitem');
    const menu = within(thursday).getByRole('menu');
    items[0].focus();
    const focusedAfter = (key: string) => {
      fireEvent.keyDown(document.activeElement!, { key });
      return items.indexOf(document.activeElement as HTMLElement);
    };
    expect(['ArrowDown', 'ArrowUp', 'ArrowUp', 'Home', 'End', 'ArrowDown', 'ArrowRight', 'ArrowLeft'].map(focusedAfter)).toEqual([
      1,
      0,
      items.length - 1,
      0,
      items.length - 1,
      0,
      1,
      0,
    ]);
    expect(menu.contains(document.activeElement)).toBe(true);
    // The keys the menu took never reached the week's own ← and →.
    expect(props.onWeekChange).not.toHaveBeenCalled();
  });

  it('moves a dragged card to the day it is dropped on; a short drag only selects', () => {
    const props = propsFor(basePlan);
    const { container } = render(<WeekView {...props} />);
    const columns = [...container.querySelectorAll<HTMLElement>('.week-day')];
    columns.forEach((column, day) => {
      column.getBoundingClientRect = () => ({ left: day * 100, right: day * 100 + 96, top: 0, bottom: 300, width: 96, height: 300, x: day * 100, y: 0, toJSON: () => ({}) });
    });
    const card = columns[1].querySelector<HTMLElement>('.session-card') ?? columns[0].querySelector<HTMLElement>('.session-card')!;
    const from = columns.findIndex((column) => column.contains(card));
    fireEvent.pointerDown(card, { button: 0, clientX: from * 100 + 20, clientY: 50, pointerId: 1 });
    fireEvent.pointerMove(card, { clientX: from * 100 + 24, clientY: 52, pointerId: 1 });
    fireEvent.pointerUp(card, { clientX: from * 100 + 24, clientY: 52, pointerId: 1 });
    expect(props.onSaveEdits).not.toHaveBeenCalled();
    expect(card.className).toContain('selected');
    expect(container.querySelector('.session-detail')).toBeTruthy();
    fireEvent.pointerDown(card, { button: 0, clientX: from * 100 + 20, clientY: 50, pointerId: 1 });
    fireEvent.pointerMove(card, { clientX: 320, clientY: 60, pointerId: 1 });
    expect(columns[3].className).toContain('drop-target');
    fireEvent.pointerUp(card, { clientX: 320, clientY: 60, pointerId: 1 });
    const saved: WeekEdits = vi.mocked(props.onSaveEdits).mock.calls[0][0];
    expect(Object.values(saved.sessions)).toEqual([{ date: '2026-03-12' }]);
  });
});

describe('WeekView in the last stored week', () => {
  it('takes no session onto its days in 2100: no + Add, no drop, no Move to', () => {
    const lastMonday = '2099-12-28';
    const plan = makePlan();
    const added = { ...presetSession('easy', 10, { plan, monday: lastMonday, day: 3, context: planningContextOf(propsFor(plan).training) }), added: true };
    const props = propsFor(plan, { weekStart: lastMonday, editsByWeek: new Map([[lastMonday, { weekStart: lastMonday, sessions: {}, added: [added] }]]) });
    const { container } = render(<WeekView {...props} />);
    const columns = [...container.querySelectorAll<HTMLElement>('.week-day')];
    expect(columns.map((column) => within(column).queryByRole('button', { name: '+ Add' }) !== null)).toEqual([true, true, true, true, false, false, false]);
    columns.forEach((column, day) => {
      column.getBoundingClientRect = () => ({ left: day * 100, right: day * 100 + 96, top: 0, bottom: 300, width: 96, height: 300, x: day * 100, y: 0, toJSON: () => ({}) });
    });
    const card = columns[3].querySelector<HTMLElement>('.session-card')!;
    fireEvent.pointerDown(card, { button: 0, clientX: 320, clientY: 50, pointerId: 1 });
    fireEvent.pointerMove(card, { clientX: 420, clientY: 60, pointerId: 1 });
    expect(columns[4].className).not.toContain('drop-target');
    fireEvent.pointerUp(card, { clientX: 420, clientY: 60, pointerId: 1 });
    expect(props.onSaveEdits).not.toHaveBeenCalled();
    fireEvent.pointerDown(card, { button: 0, clientX: 320, clientY: 50, pointerId: 1 });
    fireEvent.pointerUp(card, { clientX: 320, clientY: 50, pointerId: 1 });
    const days = within(container.querySelector<HTMLElement>('.session-detail')!).getByLabelText<HTMLSelectElement>('Move this session to another day');
    expect([...days.options].map((option) => option.disabled)).toEqual([false, false, false, false, true, true, true]);
    fireEvent.change(days, { target: { value: '2100-01-01' } });
    expect(props.onSaveEdits).not.toHaveBeenCalled();
  });
});

describe('WeekView keys', () => {
  it('moves between weeks, but not with Ctrl or inside a text field', () => {
    const props = propsFor(basePlan);
    render(<WeekView {...props} />);
    const change = vi.mocked(props.onWeekChange);
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    fireEvent.keyDown(window, { key: 'T' });
    expect(change.mock.calls.map(([week]) => week)).toEqual(['2026-03-16', '2026-03-02', monday]);
    fireEvent.keyDown(window, { key: 'ArrowLeft', ctrlKey: true });
    fireEvent.keyDown(screen.getByLabelText('Go to week'), { key: 'ArrowLeft' });
    fireEvent.keyDown(screen.getByLabelText('Go to week'), { key: 't' });
    expect(change).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['1900-01-01', 'ArrowLeft'],
    ['2099-12-28', 'ArrowRight'],
  ])('stays in the week of %s on %s, as the buttons do', (week, key) => {
    const props = propsFor(makePlan(), { weekStart: week });
    render(<WeekView {...props} />);
    fireEvent.keyDown(window, { key });
    expect(props.onWeekChange).not.toHaveBeenCalled();
  });

  it('keeps the week, and the typing, while a session editor is open', () => {
    const props = propsFor(basePlan);
    const { container } = render(<WeekView {...props} />);
    const card = container.querySelector<HTMLElement>('.session-card')!;
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerUp(card, { clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Hills with Anna' } });
    fireEvent.keyDown(window, { key: 'ArrowRight' });
    fireEvent.keyDown(window, { key: 'T' });
    expect(props.onWeekChange).not.toHaveBeenCalled();
    expect(screen.getByLabelText<HTMLInputElement>('Title').value).toBe('Hills with Anna');
  });

  it('gives the week its keys back when another week is shown while an editor was open', () => {
    const props = propsFor(basePlan);
    const { container, rerender } = render(<WeekView {...props} />);
    const card = container.querySelector<HTMLElement>('.session-card')!;
    fireEvent.pointerDown(card, { button: 0, clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.pointerUp(card, { clientX: 10, clientY: 10, pointerId: 1 });
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    fireEvent.click(screen.getByRole('button', { name: 'Next week' }));
    rerender(<WeekView {...props} weekStart="2026-03-16" />);
    fireEvent.keyDown(window, { key: 'ArrowLeft' });
    expect(vi.mocked(props.onWeekChange).mock.calls.map(([week]) => week)).toEqual(['2026-03-16', '2026-03-09']);
  });
});

/** The view with its edits and its week kept as the root keeps them, so that a press redraws what it changed. */
function LiveWeek({ plan }: { plan: Plan }) {
  const [editsByWeek, setEdits] = useState<ReadonlyMap<string, WeekEdits>>(new Map());
  const [weekStart, setWeek] = useState(monday);
  const props = propsFor(plan, {
    weekStart,
    editsByWeek,
    onWeekChange: setWeek,
    onSaveEdits: async (next) => {
      setEdits((current) => new Map(current).set(next.weekStart, next));
      return true;
    },
  });
  return <WeekView {...props} />;
}

describe('WeekView focus', () => {
  const focusedDay = () => (document.activeElement as HTMLElement).closest('.week-day')?.getAttribute('aria-label');
  const press = (element: HTMLElement) => {
    element.focus();
    fireEvent.click(element);
  };
  const openCard = (day: string) => {
    const card = within(screen.getByLabelText(day)).getAllByRole('button')[0];
    card.focus();
    fireEvent.keyDown(card, { key: 'Enter' });
    return card;
  };

  it('says which card is open and where its detail is', () => {
    render(<LiveWeek plan={basePlan} />);
    const card = openCard('Tue 10 Mar');
    expect(card.getAttribute('aria-expanded')).toBe('true');
    expect(document.getElementById(card.getAttribute('aria-controls')!)?.textContent).toContain('Edit');
    expect(within(screen.getByLabelText('Thu 12 Mar')).getAllByRole('button')[0].getAttribute('aria-expanded')).toBe('false');
  });

  it('hands the focus to the same day when a session is deleted in its editor', () => {
    render(<LiveWeek plan={basePlan} />);
    openCard('Tue 10 Mar');
    fireEvent.click(screen.getByRole('button', { name: 'Edit' }));
    press(within(document.querySelector('.session-editor') as HTMLElement).getByRole('button', { name: 'Delete' }));
    expect(document.querySelector('.session-editor')).toBeNull();
    expect(focusedDay()).toBe('Tue 10 Mar');
  });

  it('closes the detail with Escape from its "Move to" list, as from its buttons', () => {
    render(<LiveWeek plan={basePlan} />);
    openCard('Tue 10 Mar');
    const moveTo = screen.getByLabelText('Move this session to another day');
    moveTo.focus();
    fireEvent.keyDown(moveTo, { key: 'Escape' });
    expect(screen.queryByLabelText('Move this session to another day')).toBeNull();
  });

  it('gives the focus back to the card of a session moved to another day, on Close', () => {
    render(<LiveWeek plan={basePlan} />);
    openCard('Tue 10 Mar');
    fireEvent.change(screen.getByLabelText('Move this session to another day'), { target: { value: '2026-03-13' } });
    press(screen.getByRole('button', { name: 'Close' }));
    expect(document.activeElement?.classList.contains('session-card')).toBe(true);
    expect(focusedDay()).toBe('Fri 13 Mar');
  });

  it('follows a focused card that a change from outside the grid moves (a drop, an undo), and goes to its day once the session is gone', () => {
    const { rerender } = render(<WeekView {...propsFor(basePlan)} />);
    const card = within(screen.getByLabelText('Tue 10 Mar')).getAllByRole('button')[0];
    const id = card.dataset.sessionId as string;
    card.focus();
    rerender(<WeekView {...propsFor(basePlan, { editsByWeek: edits({ sessions: { [id]: { date: '2026-03-13' } } }) })} />);
    expect((document.activeElement as HTMLElement).dataset.sessionId).toBe(id);
    expect(focusedDay()).toBe('Fri 13 Mar');
    rerender(<WeekView {...propsFor(basePlan, { editsByWeek: edits({ sessions: { [id]: { date: '2026-03-13', deleted: true } } }) })} />);
    expect(focusedDay()).toBe('Fri 13 Mar');
  });

  it.each([
    ['on a field outside the view', () => document.body.appendChild(document.createElement('input')).focus()],
    ['on the page', () => (document.activeElement as HTMLElement).blur()],
  ])('leaves the focus %s when the card it left is moved afterwards', async (_where, leave) => {
    const { rerender } = render(<WeekView {...propsFor(basePlan)} />);
    const card = within(screen.getByLabelText('Tue 10 Mar')).getAllByRole('button')[0];
    const id = card.dataset.sessionId as string;
    card.focus();
    leave();
    const left = document.activeElement;
    await Promise.resolve();
    rerender(<WeekView {...propsFor(basePlan, { editsByWeek: edits({ sessions: { [id]: { date: '2026-03-13' } } }) })} />);
    expect(document.activeElement).toBe(left);
    if (left !== document.body) left?.remove();
  });

  it('keeps the keyboard in the week bar when Reset week takes its own button away', async () => {
    render(<LiveWeek plan={basePlan} />);
    openCard('Tue 10 Mar');
    fireEvent.change(screen.getByLabelText('Move this session to another day'), { target: { value: '2026-03-13' } });
    press(screen.getByRole('button', { name: 'Reset week' }));
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Reset week' })).toBeNull());
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Season ↗' }));
  });

  it.each([
    ['ArrowRight', 'Tue 17 Mar'],
    ['ArrowLeft', 'Tue 3 Mar'],
  ])('hands the focus to the same day of the week %s shows', (key, day) => {
    render(<LiveWeek plan={basePlan} />);
    const card = within(screen.getByLabelText('Tue 10 Mar')).getAllByRole('button')[0];
    card.focus();
    fireEvent.keyDown(card, { key });
    expect(focusedDay()).toBe(day);
  });
});

describe('WeekView detail opened from the keyboard', () => {
  // jsdom reads no focus as the keyboard's: here the focused element is read as reached by Tab.
  function focusFromKeyboard() {
    const matches = Element.prototype.matches;
    vi.spyOn(Element.prototype, 'matches').mockImplementation(function (this: Element, selector: string) {
      return selector === ':focus-visible' ? this === document.activeElement : matches.call(this, selector);
    });
  }
  afterEach(() => vi.restoreAllMocks());
  const tuesday = () => screen.getByLabelText('Tue 10 Mar');
  const sessionCard = () => within(tuesday()).getAllByRole('button')[0];
  const doneCard = () => tuesday().querySelector<HTMLElement>('.done-activity')!;
  const detailHeading = () => document.querySelector('#week-detail .detail-title');

  it.each([
    ['a session card by Enter', sessionCard, (card: HTMLElement) => fireEvent.keyDown(card, { key: 'Enter' })],
    ['a session card by Space', sessionCard, (card: HTMLElement) => fireEvent.keyDown(card, { key: ' ' })],
    // A done run is a button: Enter on it is its click (jsdom does not turn the key into one).
    ['a done run by Enter', doneCard, (card: HTMLElement) => fireEvent.click(card)],
  ])('takes the focus to the heading of the detail %s opens, and Escape gives it back to the card', (_what, opener, open) => {
    focusFromKeyboard();
    render(<LiveWeek plan={basePlan} />);
    const card = opener();
    card.focus();
    open(card);
    expect(detailHeading()).not.toBeNull();
    expect(document.activeElement).toBe(detailHeading());
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Escape' });
    expect(detailHeading()).toBeNull();
    expect(document.activeElement).toBe(card);
  });

  it('keeps the focus in the slot as "Planned vs done →" swaps the session for its done run, and Escape gives it back to the card', () => {
    focusFromKeyboard();
    render(<LiveWeek plan={basePlan} />);
    const card = sessionCard();
    card.focus();
    fireEvent.keyDown(card, { key: 'Enter' });
    const toDone = screen.getByRole('button', { name: 'Planned vs done →' });
    toDone.focus();
    fireEvent.click(toDone);
    expect(screen.queryByRole('button', { name: 'Planned vs done →' })).toBeNull();
    expect(document.activeElement).toBe(detailHeading());
    fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Escape' });
    expect(detailHeading()).toBeNull();
    expect(document.activeElement).toBe(card);
  });

  it('leaves the focus on a card a pointer pressed', () => {
    render(<LiveWeek plan={basePlan} />);
    const card = sessionCard();
    card.focus();
    fireEvent.click(card);
    expect(detailHeading()).not.toBeNull();
    expect(document.activeElement).toBe(card);
  });
});

describe('WeekView "Go to week"', () => {
  it('goes to the week of a day typed key by key only once its year is whole, and keeps the text', async () => {
    const props = propsFor(basePlan);
    render(<WeekView {...props} />);
    const field = screen.getByLabelText('Go to week') as HTMLInputElement;
    await userEvent.clear(field);
    await userEvent.type(field, '05/03/2027');
    expect(vi.mocked(props.onWeekChange).mock.calls).toEqual([['2027-03-01']]);
    expect(field.value).toBe('05/03/2027');
    await userEvent.clear(field);
    await userEvent.type(field, '29/02/2025');
    expect(vi.mocked(props.onWeekChange)).toHaveBeenCalledTimes(1);
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent).toBe('Week: type a real day as dd/mm/yyyy.');
  });

  it('names a day the store cannot keep only while the field shows it: another week shown takes the refusal away', async () => {
    render(<LiveWeek plan={basePlan} />);
    const field = screen.getByLabelText('Go to week') as HTMLInputElement;
    await userEvent.clear(field);
    await userEvent.type(field, '01/01/2100');
    expect(field.getAttribute('aria-invalid')).toBe('true');
    fireEvent.click(screen.getByRole('button', { name: 'Previous week' }));
    expect(field.value).toBe(isoToDmy(addWeeks(monday, -1)));
    expect(field.hasAttribute('aria-invalid')).toBe(false);
    expect(field.hasAttribute('aria-describedby')).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Next week' }));
    expect(field.value).toBe(isoToDmy(monday));
    expect(field.hasAttribute('aria-invalid')).toBe(false);
  });
});

describe('WeekView checks', () => {
  const gymEveryDay: Session[] = Array.from({ length: 7 }, (_, day) => ({
    ...other(day, 'gym', 'gym'),
    id: `g${day}`,
    date: addDays(monday, day),
    plannedDate: addDays(monday, day),
    added: true,
  }));

  it('counts ignored findings apart and shows them on request', () => {
    const props = propsFor(basePlan, { editsByWeek: edits({ added: gymEveryDay }) });
    const { rerender } = render(<WeekView {...props} />);
    const card = () => screen.getByLabelText('Week checks');
    expect(within(card()).getByText('No rest day this week')).toBeTruthy();
    within(card())
      .getAllByRole('button', { name: 'Ignore' })
      .forEach((button) => fireEvent.click(button));
    const ids = vi.mocked(props.onSetIgnored).mock.calls.map(([id, flag]) => (expect(flag).toBe(true), id));
    rerender(<WeekView {...props} ignored={new Set(ids)} />);
    expect(card().querySelector('.chart-subtitle')?.textContent).toBe(`0 active · ${ids.length} ignored show · rules of thumb, not prescriptions`);
    expect(within(card()).queryByText('No rest day this week')).toBeNull();
    fireEvent.click(within(card()).getByRole('button', { name: 'show' }));
    expect(within(card()).getByText('No rest day this week')).toBeTruthy();
    expect(within(card()).getAllByRole('button', { name: 'Un-ignore' })).toHaveLength(ids.length);
  });
});

describe('presetSession', () => {
  const context = planningContextOf(deriveTraining(basePlan, [], [], {}, today));
  it.each(addSessionPresets.map((preset) => [preset.label, preset] as const))('%s', (_label, preset) => {
    const session = presetSession(preset.type, preset.km, { plan: basePlan, monday, day: 2, context });
    expect(session).toMatchObject({ type: preset.type, date: '2026-03-11', plannedDate: '2026-03-11' });
    expect(session.id).toMatch(/^s-/);
    expect(Number.isInteger(session.load)).toBe(true);
    if (preset.type === 'gym') expect(session).toMatchObject({ sport: 'gym', km: 0, durationS: 3600, title: 'Gym: strength' });
    else if (preset.type === 'ride') expect(session.durationS).toBeCloseTo(6666.67, 1);
    else {
      expect(session.sport).toBe('run');
      expect(session.workout?.steps.length).toBeGreaterThan(0);
      expect(session.km * 10).toBe(Math.round(session.km * 10));
    }
  });
});

