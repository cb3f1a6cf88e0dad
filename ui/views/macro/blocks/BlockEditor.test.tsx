import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { makeBlock, makePlan } from '../../../engine/plan/fixtures';
import type { Block, GoalDistance, Plan } from '../../../engine/types';
import { makeContext } from '../../../engine/week/weekFixtures';
import { BlockEditor, type BlockEditorProps } from './BlockEditor';
import { NumberValueField } from '../../../platform/widgets/NumberValueField';

// The number fields wrapped in a counter, so a test sees which of them a key redraws.
vi.mock('../../../platform/widgets/NumberValueField', async (original) => ({
  NumberValueField: vi.fn((await original<typeof import('../../../platform/widgets/NumberValueField')>()).NumberValueField),
}));

function renderEditor(block: Block, fields: Partial<BlockEditorProps> = {}) {
  const plan: Plan = fields.plan ?? makePlan({ blocks: [block] });
  const props: BlockEditorProps = {
    block,
    plan,
    commuteKm: 0,
    onPreview: vi.fn(),
    onSave: vi.fn(async () => true),
    onDelete: vi.fn(),
    onClose: vi.fn(),
    recentKm: null,
    ...fields,
  };
  const view = render(<BlockEditor {...props} />);
  return { ...view, props };
}

const type = (label: string, text: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
const saveButton = () => screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement;
const unsavedNote = () => screen.queryByText('Unsaved changes. The timeline and checks show a preview.');
const lastPreview = (props: BlockEditorProps) => vi.mocked(props.onPreview).mock.lastCall?.[0];
const weekField = (n: number) => screen.queryByLabelText(`Week ${n} km`) as HTMLInputElement | null;
/** The refusal said at the field labelled `label`, or null. */
const fieldMessage = (label: string) => {
  const field = screen.getByLabelText(label);
  return field.getAttribute('aria-invalid') === 'true' ? (document.getElementById(field.getAttribute('aria-describedby') ?? '')?.textContent ?? null) : null;
};

const tenWeeks = makeBlock({ name: 'Build', weeks: 10, startWeek: '2026-03-02', overrides: { '1': 30, '6': 66, '9': 70 } });

describe('BlockEditor length and week overrides', () => {
  it.each([
    ['', 'Length must be 1–104 weeks.', true],
    ['6.4', 'Length must be 1–104 weeks.', true],
    ['abc', 'Length must be 1–104 weeks.', true],
    ['1e9', 'Length must be 1–104 weeks.', true],
    ['0', 'Length must be 1–104 weeks.', true],
    ['105', 'Length must be 1–104 weeks.', true],
    ['104', null, true],
  ])('length %j: message %j, changed %j', (text, message, changed) => {
    const { props } = renderEditor(tenWeeks);
    type('Length (weeks)', text);
    expect(fieldMessage('Length (weeks)')).toBe(message);
    expect(saveButton().disabled).toBe(!changed || message !== null);
    expect(unsavedNote() !== null).toBe(changed);
    // A length the store refuses is not previewed on the timeline.
    if (changed) expect(lastPreview(props)?.weeks ?? null).toBe(message ? null : 104);
    if (!changed) expect(screen.getByText(/Running · 2 Mar 2026 → 10 May 2026/)).toBeTruthy();
  });

  it('refuses a start km out of its bound at the field, keeps it there, and a cancel starts afresh', () => {
    const { props } = renderEditor(tenWeeks);
    type('Start km/week', '1e9');
    expect(fieldMessage('Start km/week')).toBe('Start km/week must be a number from 0 to 1000.');
    expect(saveButton().disabled).toBe(true);
    expect(props.onPreview).not.toHaveBeenCalled();
    const field = screen.getByLabelText('Start km/week') as HTMLInputElement;
    fireEvent.blur(field);
    expect([field.value, field.getAttribute('aria-invalid')]).toEqual(['1e9', 'true']);
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect((screen.getByLabelText('Start km/week') as HTMLInputElement).value).toBe(String(tenWeeks.startKm));
    expect(fieldMessage('Start km/week')).toBeNull();
  });

  it('hands the keyboard from Cancel and Save, which turn disabled, to the editor\'s first field', async () => {
    const { props, rerender } = renderEditor(tenWeeks);
    const firstField = () => document.querySelector('.block-editor input') as HTMLInputElement;
    const press = (name: string) => {
      const button = screen.getByRole('button', { name });
      button.focus();
      fireEvent.click(button);
    };
    type('Start km/week', '45');
    press('Cancel');
    expect(document.activeElement).toBe(firstField());
    type('Start km/week', '45');
    press('Save');
    await waitFor(() => expect(props.onSave).toHaveBeenCalled());
    rerender(<BlockEditor {...props} block={{ ...tenWeeks, startKm: 45 }} plan={makePlan({ blocks: [{ ...tenWeeks, startKm: 45 }] })} />);
    await waitFor(() => expect(document.activeElement).toBe(firstField()));
  });

  it.each(['1e9', '1001'])('previews no accepted prefix of a start km of %j typed key by key', async (typed) => {
    const user = userEvent.setup();
    const { props } = renderEditor(tenWeeks);
    await user.click(screen.getByLabelText('Start km/week'));
    await user.keyboard(`{Control>}a{/Control}${typed}`);
    expect((screen.getByLabelText('Start km/week') as HTMLInputElement).value).toBe(typed);
    expect(lastPreview(props)?.startKm ?? tenWeeks.startKm).toBe(tenWeeks.startKm);
    expect(saveButton().disabled).toBe(true);
  });

  it('after a drag, previews its unsaved changes again on the moved block, an unsaved week override too', () => {
    const { props, rerender } = renderEditor(tenWeeks);
    type('Peak km/week', '77');
    type('Week 4 km', '44');
    // The drag ends: its preview is gone and the stored block lies a week later.
    const moved = { ...tenWeeks, startWeek: '2026-03-09' };
    vi.mocked(props.onPreview).mockClear();
    rerender(<BlockEditor {...props} block={moved} plan={makePlan({ blocks: [moved] })} />);
    expect(lastPreview(props)).toMatchObject({ startWeek: '2026-03-09', peakKm: 77, overrides: { ...tenWeeks.overrides, '3': 44 } });
    expect(unsavedNote()).toBeTruthy();
    expect(weekField(4)?.value).toBe('44');
  });

  it('drops the overrides beyond a shorter length at once, and a longer length does not bring them back', () => {
    const { props } = renderEditor(tenWeeks);
    type('Length (weeks)', '6');
    expect(lastPreview(props)?.overrides).toEqual({ '1': 30 });
    expect(weekField(7)).toBeNull();
    type('Length (weeks)', '10');
    expect([weekField(2)?.value, weekField(7)?.value, weekField(10)?.value]).toEqual(['30', '', '']);
    type('Length (weeks)', '1');
    type('Length (weeks)', '10');
    expect(weekField(2)?.value).toBe('');
  });

  it('redraws no week field at a key in the peak km, and moves their ramp placeholders once the key’s frame is painted', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    try {
      renderEditor(makeBlock({ weeks: 4, startKm: 40, peakKm: 52, cutbackEvery: null }));
      const weekFieldRenders = () => vi.mocked(NumberValueField).mock.calls.filter(([field]) => /^Week \d km$/.test(field['aria-label'] ?? '')).length;
      const placeholders = () => [1, 2, 3, 4].map((n) => weekField(n)?.placeholder);
      const before = weekFieldRenders();
      type('Peak km/week', '70');
      expect(weekFieldRenders()).toBe(before);
      expect(placeholders()).toEqual(['40', '44', '48', '52']);
      act(() => void vi.advanceTimersByTime(20));
      expect(placeholders()).toEqual(['40', '50', '60', '70']);
      expect(weekFieldRenders()).toBe(before + 3);
    } finally {
      vi.useRealTimers();
    }
  });

  it('overrides a week by a number, goes back to the ramp when cleared, and resets all weeks', () => {
    const block = makeBlock({ weeks: 4, startKm: 40, peakKm: 52, cutbackEvery: 3 });
    const onOpenWeek = vi.fn();
    const { props, container } = renderEditor(block, { onOpenWeek });
    expect(weekField(2)?.placeholder).toBe('46');
    expect([...container.querySelectorAll('.week-tag')].map((tag) => tag.textContent)).toEqual(['wk 1', 'wk 2', 'cutback', 'wk 4']);
    type('Week 2 km', '-4');
    expect(fieldMessage('Week 2 km')).toBe('Week 2 km must be a number from 0 to 1000.');
    expect(saveButton().disabled).toBe(true);
    expect(props.onPreview).not.toHaveBeenCalled();
    type('Week 2 km', '47');
    expect(fieldMessage('Week 2 km')).toBeNull();
    expect(container.querySelector('.week-cell.overridden .week-tag')?.textContent).toBe('edited');
    type('Week 2 km', '');
    expect(lastPreview(props)?.overrides).toEqual({});
    expect(unsavedNote()).toBeNull();
    type('Week 4 km', '50');
    fireEvent.click(screen.getByRole('button', { name: 'Reset all weeks' }));
    expect(lastPreview(props)?.overrides).toEqual({});
    fireEvent.click(screen.getAllByRole('button', { name: /↗$/ })[1]);
    expect(onOpenWeek).toHaveBeenCalledWith('2026-03-09');
  });
});

describe('BlockEditor choices', () => {
  it('shows the Season week list as the cutback choice until a rule replaces it', () => {
    const block = makeBlock({ weeks: 8, cutbackEvery: null, cutbackWeeks: [3, 6] });
    const { props } = renderEditor(block);
    const choice = screen.getByLabelText('Cutback week') as HTMLSelectElement;
    expect(choice.selectedOptions[0].textContent).toBe('Chosen week by week (Season)');
    expect((screen.getByLabelText('Cutback volume') as HTMLSelectElement).disabled).toBe(false);
    fireEvent.change(choice, { target: { value: '4' } });
    expect(within(choice).queryByText('Chosen week by week (Season)')).toBeNull();
    fireEvent.change(choice, { target: { value: '0' } });
    expect((screen.getByLabelText('Cutback volume') as HTMLSelectElement).disabled).toBe(true);
    fireEvent.change(choice, { target: { value: '4' } });
    fireEvent.click(saveButton());
    const [saved, before] = vi.mocked(props.onSave).mock.calls[0];
    expect(saved).not.toHaveProperty('cutbackWeeks');
    expect([saved.cutbackEvery, before]).toEqual([4, block]);
  });

  it.each<[GoalDistance, string]>([
    ['5k', 'threshold'],
    ['10k', 'threshold'],
    ['marathon', 'volume'],
  ])('for a %s focus the phase "Threshold & endurance" sets the kind %s', (distance, kind) => {
    const { props } = renderEditor(makeBlock({ kind: 'base', focus: { distance, phase: 'base' } }));
    fireEvent.change(screen.getByLabelText('Phase'), { target: { value: 'threshold' } });
    expect(lastPreview(props)).toMatchObject({ kind, focus: { distance, phase: 'threshold', stage: 'general' } });
  });

  it('offers the type without a focus, and a target distance brings the phase', () => {
    const { props } = renderEditor(makeBlock({ kind: 'base' }));
    expect(screen.queryByLabelText('Phase')).toBeNull();
    fireEvent.change(screen.getByLabelText('Type'), { target: { value: 'speed' } });
    expect(lastPreview(props)?.kind).toBe('speed');
    fireEvent.change(screen.getByLabelText('Trains for'), { target: { value: 'half' } });
    expect(lastPreview(props)?.focus).toEqual({ distance: 'half' });
    expect((screen.getByLabelText('Phase') as HTMLSelectElement).value).toBe('speed');
    expect(screen.getByLabelText('Emphasis')).toBeTruthy();
  });

  it('shows no Phase, target or runs per week for a ride block, and the commute in its subtitle', () => {
    renderEditor(makeBlock({ lane: 'ride', kind: 'cycling' }), { commuteKm: 50, weekCtx: makeContext() });
    expect(screen.getByText(/^Cycling, on top of the 50 km\/week commute · /)).toBeTruthy();
    expect([screen.queryByLabelText('Trains for'), screen.queryByLabelText('Runs per week'), screen.queryByText(/A typical week/)]).toEqual([null, null, null]);
    expect((screen.getByLabelText('Type') as HTMLSelectElement).value).toBe('cycling');
  });
});

describe('BlockEditor unsaved changes', () => {
  const focused = makeBlock({ name: 'Build', focus: { distance: 'marathon', emphasis: 'speed', phase: 'specific', stage: 'specific' }, notes: 'hilly' });

  it('appears only after a real change and goes when the change is undone by hand', () => {
    renderEditor(focused);
    expect(unsavedNote()).toBeNull();
    expect(saveButton().disabled).toBe(true);
    type('Name', 'Build 2');
    expect(unsavedNote()).not.toBeNull();
    type('Name', 'Build');
    expect(unsavedNote()).toBeNull();
    fireEvent.change(screen.getByLabelText('Emphasis'), { target: { value: '' } });
    expect(unsavedNote()).not.toBeNull();
    fireEvent.change(screen.getByLabelText('Emphasis'), { target: { value: 'speed' } });
    expect(unsavedNote()).toBeNull();
    type('Notes', '');
    type('Notes', 'hilly');
    expect(unsavedNote()).toBeNull();
  });

  it('refuses an empty name and an overlap, cancels back to the stored block, and follows a new stored block', () => {
    const other = makeBlock({ id: 'o', name: 'Base', startWeek: '2026-01-05', weeks: 8 });
    const plan = makePlan({ blocks: [other, focused] });
    const { props, rerender } = renderEditor(focused, { plan });
    type('Name', ' ');
    type('Length (weeks)', '12');
    const start = screen.getByLabelText('Block start week') as HTMLInputElement;
    // A two-digit year may still be on its way to four digits: no week yet (and no message about it).
    fireEvent.change(start, { target: { value: '25/02/26' } });
    expect(screen.getByRole('alert').textContent).toBe("Name can't be empty.");
    expect(lastPreview(props)?.startWeek).not.toBe('2026-02-23');
    fireEvent.blur(start);
    expect(screen.getByRole('alert').textContent).toBe("Name can't be empty. Overlaps “Base” in the same lane.");
    expect(lastPreview(props)?.startWeek).toBe('2026-02-23');
    expect(screen.getByText(/^Running · 23 Feb 2026 → /)).toBeTruthy();
    // The day typed stays in the field, not its Monday.
    expect(start.value).toBe('25/02/2026');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(lastPreview(props)).toBeNull();
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Build');
    expect((screen.getByLabelText('Length (weeks)') as HTMLInputElement).value).toBe('8');
    type('Name', 'Unsaved');
    const renamed = { ...focused, name: 'Renamed elsewhere' };
    rerender(<BlockEditor {...props} block={renamed} />);
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Renamed elsewhere');
    expect(unsavedNote()).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(props.onDelete).toHaveBeenCalledWith(renamed);
  });

  it('keeps what was typed, and previews it, when the store refuses the save and the stored block comes back', async () => {
    let refuse = () => {};
    const onSave = vi.fn(() => new Promise<boolean>((resolve) => (refuse = () => resolve(false))));
    const { props, rerender } = renderEditor(focused, { onSave });
    type('Name', 'Build 2');
    type('Length (weeks)', '12');
    fireEvent.click(saveButton());
    const [saved] = onSave.mock.calls[0] as unknown as [Block];
    // The view shows the saved block at once (the write has gone out) and the stored one once it was refused.
    rerender(<BlockEditor {...props} block={saved} />);
    await act(async () => refuse());
    rerender(<BlockEditor {...props} block={{ ...focused }} />);
    expect([(screen.getByLabelText('Name') as HTMLInputElement).value, (screen.getByLabelText('Length (weeks)') as HTMLInputElement).value]).toEqual(['Build 2', '12']);
    expect(unsavedNote()).not.toBeNull();
    expect(lastPreview(props)).toMatchObject({ name: 'Build 2', weeks: 12 });
    expect(saveButton().disabled).toBe(false);
    // A later change elsewhere is followed as before.
    rerender(<BlockEditor {...props} block={{ ...focused, name: 'Renamed elsewhere' }} />);
    expect((screen.getByLabelText('Name') as HTMLInputElement).value).toBe('Renamed elsewhere');
  });
});

describe('BlockEditor library template and typical week', () => {
  it('resets the block to the library defaults, then says it uses them', () => {
    const block = makeBlock({ kind: 'speed', name: 'Speed', weeks: 6, startKm: 40, peakKm: 45, overrides: { '2': 41 }, cutbackWeeks: [4] });
    const { props } = renderEditor(block, { recentKm: 52 });
    expect(screen.getByText('Speed / VO2max', { selector: 'strong' })).toBeTruthy();
    expect(screen.getByText('Defaults: 8 weeks · 50 → 60 km/week · cutback every 3rd week at 80 % · starts at your recent weekly volume')).toBeTruthy();
    const useThese = screen.getByRole('button', { name: 'Use these' });
    useThese.focus();
    fireEvent.click(useThese);
    expect(lastPreview(props)).toMatchObject({ weeks: 8, startKm: 50, peakKm: 60, cutbackEvery: 3, cutbackFactor: 0.8, overrides: {} });
    expect(lastPreview(props)).not.toHaveProperty('cutbackWeeks');
    expect((screen.getByRole('button', { name: 'Using defaults' }) as HTMLButtonElement).disabled).toBe(true);
    // The pressed button turned disabled: the keyboard goes on from the editor's first field.
    expect(document.activeElement).toBe(document.querySelector('.block-editor input'));
  });

  it('rebuilds the block from a library kind and shows the choice prompt again', () => {
    const { props } = renderEditor(makeBlock({ kind: 'speed', weeks: 6, overrides: { '1': 10 }, focus: { distance: '10k' } }));
    const replace = screen.getByLabelText('Replace from library') as HTMLSelectElement;
    expect(within(replace).getByText('Run maintenance')).toBeTruthy();
    fireEvent.change(replace, { target: { value: 'maintenance' } });
    expect(lastPreview(props)).toMatchObject({ kind: 'maintenance', name: 'Run maintenance', weeks: 6, overrides: {} });
    expect(lastPreview(props)).not.toHaveProperty('focus');
    expect(replace.selectedOptions[0].textContent).toBe('Choose a block type…');
  });

  it('samples a ramp week of the edited copy, Monday to Sunday, once the frame that shows a key is painted', async () => {
    const { container } = renderEditor(makeBlock({ kind: 'base', weeks: 8, startKm: 40, peakKm: 54, cutbackEvery: 4 }), { weekCtx: makeContext() });
    expect(screen.getByText(/^A typical week: week 5, 47 km · \d runs$/)).toBeTruthy();
    const days = [...container.querySelectorAll('.typical-day-name')].map((day) => day.textContent);
    expect(days).toEqual(['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun']);
    type('Peak km/week', '68');
    expect(screen.getByText(/^A typical week: week 5, 47 km/)).toBeTruthy();
    expect(await screen.findByText(/^A typical week: week 5, 54 km/)).toBeTruthy();
  });
});
