import { act, fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { other, run } from '../../../engine/checks/sessionFixtures';
import type { Session, SessionEdit } from '../../../engine/types';
import { SessionEditor } from './SessionEditor';
import { stepPaceMid } from './stepText';

const intervals = run(1, 'intervals', 10, {
  title: 'Intervals 5×1000 m @ I',
  workout: {
    steps: [
      { kind: 'warmup', zone: 'E', distanceM: 2000 },
      { kind: 'repeat', times: 5, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', distanceM: 400 }] },
    ],
  },
});

const longRun = run(6, 'long', 8, {
  title: 'Long run with 5 km @ M',
  workout: {
    steps: [
      { kind: 'warmup', zone: 'E', distanceM: 2000 },
      { kind: 'steady', zone: 'M', distanceM: 5000 },
      { kind: 'cooldown', zone: 'E', distanceM: 1000 },
    ],
  },
});

function renderEditor(session: Session) {
  const onSave = vi.fn();
  const view = render(<SessionEditor session={session} vdot={50} onSave={onSave} onReset={vi.fn()} onDelete={vi.fn()} onClose={vi.fn()} />);
  return { onSave, view, save: () => screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement };
}

describe('SessionEditor', () => {
  it('enables Save only while something differs from the session', () => {
    const { save } = renderEditor(intervals);
    expect((save()).disabled).toBe(true);
    const zone = screen.getAllByLabelText('Zone')[0];
    fireEvent.change(zone, { target: { value: 'M' } });
    expect((save()).disabled).toBe(false);
    fireEvent.change(zone, { target: { value: 'E' } });
    expect((save()).disabled).toBe(true);
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('Intervals 5×1000 m @ I');
  });

  it.each([
    ['140', 'Repeat count must be a whole number from 1 to 99.'],
    ['2.5', 'Repeat count must be a whole number from 1 to 99.'],
    ['', 'Repeat count must be a whole number from 1 to 99.'],
  ])('keeps a repeat count of %j as typed and refuses it; the title keeps the count from before', async (typed, message) => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    const count = screen.getByLabelText<HTMLInputElement>('Repeat count');
    await user.click(count);
    await user.keyboard(`{Control>}a{/Control}{Backspace}${typed}`);
    await user.tab();
    expect(count.value).toBe(typed);
    expect(screen.getByText(message).id).toBe(count.getAttribute('aria-describedby'));
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('Intervals 5×1000 m @ I');
    expect(save().disabled).toBe(true);
    fireEvent.click(save());
    expect(onSave).not.toHaveBeenCalled();
  });

  it('shows the stored count in its written form once an accepted count is left', () => {
    const { save, onSave } = renderEditor(intervals);
    const count = screen.getByLabelText<HTMLInputElement>('Repeat count');
    fireEvent.change(count, { target: { value: '07' } });
    expect(count.value).toBe('07');
    fireEvent.blur(count);
    expect(count.value).toBe('7');
    fireEvent.click(save());
    expect(onSave.mock.calls[0][0].workout.steps[1].times).toBe(7);
  });

  it('previews only accepted amounts: a refused amount leaves the title and total as before the typing', async () => {
    const user = userEvent.setup();
    renderEditor(intervals);
    const amount = screen.getAllByLabelText<HTMLInputElement>('Amount')[1];
    await user.click(amount);
    await user.keyboard('{Control>}a{/Control}99999');
    expect(amount.value).toBe('99999');
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('Intervals 5×1000 m @ I');
    expect(screen.getByText(/^≈ /).textContent).toBe('≈ 9 km');
  });

  it('keeps the typed text while a count or an amount is being typed, key by key', async () => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    const count = screen.getByLabelText<HTMLInputElement>('Repeat count');
    await user.click(count);
    await user.keyboard('{End}{Backspace}6');
    expect(count.value).toBe('6');
    const amount = screen.getAllByLabelText<HTMLInputElement>('Amount')[0];
    await user.click(amount);
    await user.keyboard('{Control>}a{/Control}-5');
    expect(amount.value).toBe('-5');
    await user.tab();
    // A refused amount stays as typed with its message, and nothing can be saved.
    expect(amount.value).toBe('-5');
    expect(screen.getByText('Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.')).toBeTruthy();
    expect(save().disabled).toBe(true);
    await user.click(amount);
    await user.keyboard('{Control>}a{/Control}1.5');
    expect(screen.queryByText(/^Amount \(km\) must be/)).toBeNull();
    fireEvent.click(save());
    const { steps } = onSave.mock.calls[0][0].workout;
    expect(steps[0]).toEqual({ kind: 'warmup', zone: 'E', distanceM: 1500 });
    expect(steps[1].times).toBe(6);
  });

  it('stores a step amount as the field shows it, key by key: a km to the metre, a minute to the hundredth', async () => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    const amount = () => screen.getAllByLabelText<HTMLInputElement>('Amount')[0];
    await user.click(amount());
    await user.keyboard('{Control>}a{/Control}1.2345');
    expect(amount().value).toBe('1.2345');
    expect(screen.getByText('Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.')).toBeTruthy();
    await user.keyboard('{Backspace}');
    expect(amount().value).toBe('1.234');
    fireEvent.change(screen.getAllByLabelText('Unit')[0], { target: { value: 'min' } });
    await user.click(amount());
    await user.keyboard('{Control>}a{/Control}12.34');
    expect(amount().value).toBe('12.34');
    await user.tab();
    expect(amount().value).toBe('12.34');
    fireEvent.click(save());
    expect(onSave.mock.calls[0][0].workout.steps[0]).toEqual({ kind: 'warmup', zone: 'E', durationS: 740.4 });
  });

  it('hands the focus from a removed step or repeat to the remove button now in its place, then to "Add step"', async () => {
    renderEditor(intervals);
    const removes = () => [...document.querySelectorAll<HTMLButtonElement>('.editor-steps button.link')];
    const press = (button: HTMLButtonElement) => {
      button.focus();
      fireEvent.click(button);
    };
    const count = removes().length;
    press(removes()[0]);
    expect(removes()).toHaveLength(count - 1);
    expect(document.activeElement).toBe(screen.getAllByRole('button', { name: 'Remove step' })[0]);
    while (removes().length > 0) press(removes()[0]);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Add step' }));
  });

  it('never hands the focus from a removed step to a repeat\'s "Remove"', () => {
    renderEditor({ ...intervals, workout: { steps: [{ kind: 'repeat', times: 4, steps: [{ kind: 'work', zone: 'I', distanceM: 1000 }, { kind: 'recovery', zone: 'jog', distanceM: 400 }] }] } });
    const step = screen.getAllByRole('button', { name: 'Remove step' })[0];
    step.focus();
    fireEvent.click(step);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Add step' }));
  });

  it('refuses a repeat count that is no number at the field and saves nothing', async () => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    const count = screen.getByLabelText<HTMLInputElement>('Repeat count');
    await user.click(count);
    await user.keyboard('{Control>}a{/Control}6x');
    await user.tab();
    expect(count.value).toBe('6x');
    expect(screen.getByText('Repeat count must be a whole number from 1 to 99.')).toBeTruthy();
    expect(save().disabled).toBe(true);
    fireEvent.click(save());
    expect(onSave).not.toHaveBeenCalled();
  });

  it('refuses a workout of 99 × (100 km + 100 km) as a whole, with the bound of a session, and saves nothing', async () => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    for (const amount of screen.getAllByLabelText<HTMLInputElement>('Amount').slice(1)) {
      await user.click(amount);
      await user.keyboard('{Control>}a{/Control}100');
    }
    const count = screen.getByLabelText<HTMLInputElement>('Repeat count');
    await user.click(count);
    await user.keyboard('{Control>}a{/Control}99');
    await user.tab();
    expect(screen.getByText("The session's km must be a number from 0 to 1000.")).toBeTruthy();
    expect(save().disabled).toBe(true);
    fireEvent.click(save());
    expect(onSave).not.toHaveBeenCalled();
    await user.click(count);
    await user.keyboard('{Control>}a{/Control}1');
    await user.tab();
    expect(screen.queryByText(/^The session's/)).toBeNull();
    expect(save().disabled).toBe(false);
  });

  it.each(['abc', '1,5', '99999'])('refuses an amount of %j at the field and saves nothing', async (typed) => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(intervals);
    const amount = screen.getAllByLabelText<HTMLInputElement>('Amount')[1];
    await user.click(amount);
    await user.keyboard(`{Control>}a{/Control}${typed}`);
    await user.tab();
    expect(amount.value).toBe(typed);
    expect(amount.getAttribute('aria-invalid')).toBe('true');
    expect(save().disabled).toBe(true);
    fireEvent.click(save());
    expect(onSave).not.toHaveBeenCalled();
  });

  it('switches a step between km and minutes keeping its size', () => {
    const { save, onSave } = renderEditor(intervals);
    const unit = screen.getAllByLabelText('Unit')[1];
    fireEvent.change(unit, { target: { value: 'min' } });
    const mid = stepPaceMid({ kind: 'work', zone: 'I', distanceM: 1000 }, 50);
    expect(Number((screen.getAllByLabelText('Amount')[1] as HTMLInputElement).value)).toBe(Math.round(mid / 60));
    fireEvent.click(save());
    expect(onSave.mock.calls[0][0].workout.steps[1].steps[0]).toEqual({ kind: 'work', zone: 'I', durationS: Math.round(mid / 60) * 60 });
    fireEvent.change(unit, { target: { value: 'km' } });
    expect(Number((screen.getAllByLabelText('Amount')[1] as HTMLInputElement).value)).toBe(Math.round((Math.round(mid / 60) * 60 * 1000) / mid / 100) / 10);
  });

  it('shows a step typed in part minutes as it saves it, once the field is left', async () => {
    const user = userEvent.setup();
    const { save, onSave } = renderEditor(run(3, 'easy', 8, { title: 'Easy', workout: { steps: [{ kind: 'steady', zone: 'E', durationS: 2400 }] } }));
    const amount = screen.getByLabelText<HTMLInputElement>('Amount');
    await user.click(amount);
    await user.keyboard('{Control>}a{/Control}2.5');
    await user.tab();
    expect(amount.value).toBe('2.5');
    fireEvent.click(save());
    expect(onSave.mock.calls[0][0].workout.steps).toEqual([{ kind: 'steady', zone: 'E', durationS: 150 }]);
  });

  it.each([
    [750, '12.5'],
    [20000 / 3, '111.11'],
  ])('shows %d s as %s minutes, and keeps the seconds through a change of km alone', (durationS, shown) => {
    const { save, onSave } = renderEditor(other(0, 'ride', 'commute', { km: 12, durationS }));
    expect(screen.getByLabelText<HTMLInputElement>('Minutes').value).toBe(shown);
    fireEvent.change(screen.getByLabelText('km'), { target: { value: '10' } });
    fireEvent.click(save());
    expect(onSave).toHaveBeenCalledWith(expect.objectContaining({ km: 10, durationS }));
  });

  it.each([
    ['a step', longRun, 1, 0, ['abc', '1']],
    ['a step of a repeat', intervals, 2, 1, ['2', 'abc']],
  ])('keeps a refused amount with its own row when %s before it is removed', async (_, session, typedAt, removedAt, amounts) => {
    const user = userEvent.setup();
    const { save } = renderEditor(session);
    await user.click(screen.getAllByLabelText<HTMLInputElement>('Amount')[typedAt]);
    await user.keyboard('{Control>}a{/Control}abc');
    await user.tab();
    await user.click(screen.getAllByLabelText('Remove step')[removedAt]);
    expect(screen.getAllByLabelText<HTMLInputElement>('Amount').map((field) => field.value)).toEqual(amounts);
    expect(screen.getByText('Amount (km) must be a number from 0.01 to 100, with at most 3 decimals.')).toBeTruthy();
    expect(save().disabled).toBe(true);
  });

  it('removes steps, and a workout without steps cannot be saved', () => {
    const { save } = renderEditor(intervals);
    expect(screen.getAllByLabelText('Remove step')).toHaveLength(3);
    fireEvent.click(screen.getAllByLabelText('Remove step')[0]);
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect((save()).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Add step' }));
    expect((save()).disabled).toBe(false);
  });

  it('edits a gym session by title and minutes and sends km 0', () => {
    const { save, onSave } = renderEditor(other(2, 'gym', 'gym', { durationS: 3600 }));
    expect(screen.queryByLabelText('km')).toBeNull();
    fireEvent.change(screen.getByLabelText('Minutes'), { target: { value: '45' } });
    fireEvent.click(save());
    expect(onSave).toHaveBeenCalledWith({ title: 'Gym: strength', km: 0, durationS: 2700 });
  });

  it.each([
    ['km', 'abc', 'km must be a number from 0 to 1000, with at most 3 decimals.'],
    ['km', '99999999', 'km must be a number from 0 to 1000, with at most 3 decimals.'],
    ['km', '-3', 'km must be a number from 0 to 1000, with at most 3 decimals.'],
    ['Minutes', '5O', 'Minutes must be a number from 0 to 1440, with at most 2 decimals.'],
    ['Minutes', '2000', 'Minutes must be a number from 0 to 1440, with at most 2 decimals.'],
    ['km', '', 'km must be a number from 0 to 1000, with at most 3 decimals.'],
    ['Minutes', '', 'Minutes must be a number from 0 to 1440, with at most 2 decimals.'],
    ['Title', '  ', 'Give the session a title.'],
  ])('refuses %s typed as "%s" at the field, with Save disabled', (label, text, message) => {
    const { save, onSave } = renderEditor(run(3, 'easy', 8));
    fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
    expect(screen.getByText(message)).toBeTruthy();
    expect(save().disabled).toBe(true);
    fireEvent.click(save());
    expect(onSave).not.toHaveBeenCalled();
  });

  it("keeps a ride's title at the km from before the typing while a typed km is refused", () => {
    renderEditor(other(2, 'ride', 'ride', { km: 50, title: 'Ride 50 km' }));
    const km = screen.getByLabelText('km');
    const title = screen.getByLabelText<HTMLInputElement>('Title');
    fireEvent.focus(km);
    fireEvent.change(km, { target: { value: '30' } });
    fireEvent.blur(km);
    fireEvent.focus(km);
    fireEvent.change(km, { target: { value: '30x' } });
    expect(title.value).toBe('Ride 30 km');
    fireEvent.change(km, { target: { value: '7,5' } });
    expect(title.value).toBe('Ride 30 km');
  });

  it('keeps what was typed when its session is moved to another day, and starts afresh on other values', () => {
    const { view } = renderEditor(intervals);
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Track night' } });
    const rerender = (session: Session) =>
      view.rerender(<SessionEditor session={session} vdot={50} onSave={vi.fn()} onReset={vi.fn()} onDelete={vi.fn()} onClose={vi.fn()} />);
    rerender({ ...intervals, date: '2026-03-05' });
    expect(screen.getByLabelText<HTMLInputElement>('Title').value).toBe('Track night');
    rerender({ ...intervals, date: '2026-03-05', title: 'Intervals 4×1000 m @ I' });
    expect(screen.getByLabelText<HTMLInputElement>('Title').value).toBe('Intervals 4×1000 m @ I');
  });

  it('starts afresh when given the saved session, and keeps a typed title', () => {
    const { save, view, onSave } = renderEditor(intervals);
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Track night' } });
    fireEvent.change(screen.getAllByLabelText('Repeat count')[0], { target: { value: '6' } });
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe('Track night');
    fireEvent.click(save());
    const saved = { ...intervals, ...onSave.mock.calls[0][0], edited: true };
    view.rerender(<SessionEditor session={saved} vdot={50} onSave={onSave} onReset={vi.fn()} onDelete={vi.fn()} onClose={vi.fn()} />);
    expect((save()).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Reset' })).getAttribute('title')).toBe('Back to the generated session');
  });

  it('stays open with the typed values through a refused save, and closes once a save is stored', async () => {
    const answers: ((stored: boolean) => void)[] = [];
    const onSave = vi.fn((_patch: SessionEdit) => new Promise<boolean>((resolve) => answers.push(resolve)));
    const onClose = vi.fn();
    const onReset = vi.fn();
    const editor = (session: Session) => (
      <SessionEditor session={session} vdot={50} onSave={onSave} onReset={onReset} onDelete={vi.fn()} onClose={onClose} />
    );
    const view = render(editor(intervals));
    const title = () => (screen.getByLabelText('Title') as HTMLInputElement).value;
    const save = () => screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Track night' } });
    fireEvent.change(screen.getAllByLabelText('Repeat count')[0], { target: { value: '6' } });
    fireEvent.click(save());
    expect(save().disabled).toBe(true);
    // The week shows the saved session at once, then the stored one again when the store refuses it.
    view.rerender(editor({ ...intervals, ...onSave.mock.calls[0][0], edited: true }));
    await act(async () => answers[0](false));
    view.rerender(editor({ ...intervals }));
    expect(onClose).not.toHaveBeenCalled();
    expect([title(), (screen.getAllByLabelText('Repeat count')[0] as HTMLInputElement).value]).toEqual(['Track night', '6']);
    expect(save().disabled).toBe(false);

    fireEvent.click(save());
    expect(onSave).toHaveBeenCalledTimes(2);
    expect(onSave.mock.calls[1][0]).toEqual(onSave.mock.calls[0][0]);
    await act(async () => answers[1](true));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('lets go of the kept values on Reset: the session given next starts the fields afresh', async () => {
    const onSave = vi.fn(async () => false);
    const edited = { ...intervals, edited: true };
    const editor = (session: Session) => (
      <SessionEditor session={session} vdot={50} onSave={onSave} onReset={vi.fn()} onDelete={vi.fn()} onClose={vi.fn()} />
    );
    const view = render(editor(edited));
    fireEvent.change(screen.getByLabelText('Title'), { target: { value: 'Track night' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Save' })));
    fireEvent.click(screen.getByRole('button', { name: 'Reset' }));
    view.rerender(editor({ ...intervals }));
    expect((screen.getByLabelText('Title') as HTMLInputElement).value).toBe(intervals.title);
  });
});
