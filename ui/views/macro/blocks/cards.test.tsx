import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Finding } from '../../../engine/checks/finding';
import { makeBlock, makePlan } from '../../../engine/plan/fixtures';
import type { Block } from '../../../engine/types';
import { findRuleCard } from '../../../methods/lookups';
import { MethodsContext } from '../../../methods/methodsContext';
import { BlockLibraryCard } from './BlockLibraryCard';
import { ChecksCard } from './ChecksCard';
import { CommuteCard, type CommuteCardProps } from './CommuteCard';

const finding = (fields: Partial<Finding>): Finding => ({ id: 'f', rule: 'taper', severity: 'info', title: 'A title', detail: 'The detail.', ...fields });

describe('ChecksCard', () => {
  it('counts the findings by severity in its subtitle, or says there are none', () => {
    const findings = [finding({ id: 'c', severity: 'critical' }), ...['1', '2', '3'].map((id) => finding({ id }))];
    const { rerender } = render(<ChecksCard findings={findings} onSelect={vi.fn()} />);
    expect(screen.getByText('1 must fix · 0 warnings · 3 notes. Each check names its rule and how strong its evidence is.')).toBeTruthy();
    rerender(<ChecksCard findings={[]} onSelect={vi.fn()} />);
    expect(screen.getByText('0 must fix · 0 warnings · 0 notes. Each check names its rule and how strong its evidence is.')).toBeTruthy();
    expect(screen.getByText('No issues found.')).toBeTruthy();
  });

  it('selects a block finding, applies its fix, and links the rule behind it', () => {
    const onSelect = vi.fn();
    const onApply = vi.fn();
    const openCard = vi.fn();
    const fixable = finding({ id: 'w', severity: 'warning', rule: 'block-ramp', title: 'Ramp too steep', fix: 'Lower the peak.', blockId: 'b1', blockAction: { label: 'Set peak to 60 km', patch: { peakKm: 60 } } });
    const planWide = finding({ id: 'p', severity: 'critical', rule: 'overlap', title: 'Two blocks overlap' });
    const { container } = render(
      <MethodsContext.Provider value={openCard}>
        <ChecksCard findings={[planWide, fixable]} onSelect={onSelect} onApply={onApply} />
      </MethodsContext.Provider>,
    );
    const entries = [...container.querySelectorAll('.finding')] as HTMLElement[];
    expect(entries.map((entry) => entry.className)).toEqual(['finding finding-critical', 'finding finding-warning']);
    const [planButton, blockButton] = entries.map((entry) => entry.querySelector('button.finding-select') as HTMLButtonElement);
    expect(planButton.disabled).toBe(true);
    expect(blockButton.textContent).toBe(' WarningRamp too steepSuggestion: Lower the peak.');
    fireEvent.click(blockButton);
    expect(onSelect).toHaveBeenCalledWith(fixable);
    expect(within(entries[0]).queryByRole('button', { name: /Set peak/ })).toBeNull();
    fireEvent.click(within(entries[1]).getByRole('button', { name: 'Set peak to 60 km' }));
    expect(onApply).toHaveBeenCalledWith(fixable);
    const card = findRuleCard('block-ramp')!;
    expect(entries[1].querySelector('.rule-link')?.textContent).toMatch(new RegExp(`^Why: ${card.name} · `));
    fireEvent.click(within(entries[1]).getByRole('button', { name: card.name }));
    expect(openCard).toHaveBeenCalledWith(card.id, undefined);
    const details = within(entries[1]).getByRole('button', { name: /^Details/ });
    expect(details.getAttribute('aria-expanded')).toBe('false');
    expect(entries[1].textContent).not.toContain('The detail.');
    fireEvent.click(details);
    expect(details.getAttribute('aria-expanded')).toBe('true');
    expect(entries[1].querySelector('.finding-detail')?.textContent).toBe('The detail.');
    fireEvent.click(details);
    expect(entries[1].textContent).not.toContain('The detail.');
  });

  it('offers no fix button without an apply callback', () => {
    render(<ChecksCard findings={[finding({ blockId: 'b1', blockAction: { label: 'Fix it', patch: {} } })]} onSelect={vi.fn()} />);
    expect(screen.queryByRole('button', { name: 'Fix it' })).toBeNull();
  });
});

function renderCommute(fields: Partial<CommuteCardProps> = {}) {
  const props: CommuteCardProps = { commute: { kmPerWeek: 50, exceptions: {} }, onSetKm: vi.fn(async () => true), onSetException: vi.fn(async () => true), pickedWeek: null, ...fields };
  return { ...render(<CommuteCard {...props} />), props };
}

const addButton = () => screen.getByRole('button', { name: 'Add' }) as HTMLButtonElement;

describe('CommuteCard', () => {
  it('hands the keyboard on from Save, Add and Remove, which a stored change disables or takes away', async () => {
    const props = { commute: { kmPerWeek: 50, exceptions: { '2026-03-09': 0, '2026-04-06': 10 } }, onSetKm: vi.fn(async () => true), onSetException: vi.fn(async () => true), pickedWeek: null };
    const { rerender } = render(<CommuteCard {...props} />);
    const press = async (button: HTMLElement, next: CommuteCardProps['commute']) => {
      button.focus();
      await act(async () => fireEvent.click(button));
      rerender(<CommuteCard {...props} commute={next} />);
    };
    fireEvent.change(screen.getByLabelText('Baseline km/week'), { target: { value: '60' } });
    await press(screen.getByRole('button', { name: 'Save' }), { ...props.commute, kmPerWeek: 60 });
    expect(document.activeElement).toBe(screen.getByLabelText('Baseline km/week'));
    await press(screen.getAllByRole('button', { name: 'Remove' })[0], { kmPerWeek: 60, exceptions: { '2026-04-06': 10 } });
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Remove' }));
    await press(screen.getByRole('button', { name: 'Remove' }), { kmPerWeek: 60, exceptions: {} });
    expect(document.activeElement).toBe(screen.getByLabelText('Exception week'));
    fireEvent.change(screen.getByLabelText('Exception week'), { target: { value: '11/03/2026' } });
    await press(addButton(), { kmPerWeek: 60, exceptions: { '2026-03-09': 0 } });
    expect(document.activeElement).toBe(screen.getByLabelText('Exception week'));
  });

  it('stores an exception entered for a Wednesday under that week’s Monday, then empties the week', async () => {
    const { props } = renderCommute();
    expect(screen.getByText('None. Add holiday or travel weeks, e.g. 0 km.')).toBeTruthy();
    expect(addButton().disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Exception week'), { target: { value: '11/03/2026' } });
    expect(screen.getByText('Week (week of 9 Mar 2026)')).toBeTruthy();
    await act(async () => fireEvent.click(addButton()));
    expect(props.onSetException).toHaveBeenCalledWith('2026-03-09', 0);
    expect((screen.getByLabelText('Exception week') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('km') as HTMLInputElement).value).toBe('0');
  });

  it.each([
    ['', true],
    ['-1', true],
    ['12', false],
  ])('with km %j Add is disabled: %j', (km, disabled) => {
    renderCommute({ pickedWeek: '2026-03-16' });
    fireEvent.change(screen.getByLabelText('km'), { target: { value: km } });
    expect(addButton().disabled).toBe(disabled);
  });

  it('takes a newly picked week, lists exceptions by week with Remove, and saves only a new baseline', () => {
    const { props, rerender } = renderCommute({ commute: { kmPerWeek: 50, exceptions: { '2026-08-03': 0, '2026-04-06': 20 } } });
    expect([...document.querySelectorAll('.commute-exceptions li')].map((li) => li.textContent)).toEqual([
      'Week of 6 Apr 202620 kmRemove',
      'Week of 3 Aug 20260 kmRemove',
    ]);
    fireEvent.click(screen.getAllByRole('button', { name: 'Remove' })[1]);
    expect(props.onSetException).toHaveBeenCalledWith('2026-08-03', null);
    rerender(<CommuteCard {...props} pickedWeek="2026-05-04" />);
    expect((screen.getByLabelText('Exception week') as HTMLInputElement).value).toBe('04/05/2026');
    const save = screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement;
    expect(save.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Baseline km/week'), { target: { value: '' } });
    expect(save.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText('Baseline km/week'), { target: { value: '60' } });
    fireEvent.click(save);
    expect(props.onSetKm).toHaveBeenCalledWith(60);
    rerender(<CommuteCard {...props} commute={{ kmPerWeek: 40, exceptions: {} }} />);
    expect((screen.getByLabelText('Baseline km/week') as HTMLInputElement).value).toBe('40');
  });

  it('keeps a refused exception and a refused baseline in their fields when the stored commute comes back', async () => {
    let refuse = () => {};
    const onSetKm = vi.fn(() => new Promise<boolean>((resolve) => (refuse = () => resolve(false))));
    const { props, rerender } = renderCommute({ onSetKm, onSetException: vi.fn(async () => false) });
    fireEvent.change(screen.getByLabelText('Exception week'), { target: { value: '11/03/2026' } });
    fireEvent.change(screen.getByLabelText('km'), { target: { value: '12' } });
    await act(async () => fireEvent.click(addButton()));
    expect(props.onSetException).toHaveBeenCalledWith('2026-03-09', 12);
    expect([(screen.getByLabelText('Exception week') as HTMLInputElement).value, (screen.getByLabelText('km') as HTMLInputElement).value]).toEqual(['11/03/2026', '12']);

    fireEvent.change(screen.getByLabelText('Baseline km/week'), { target: { value: '60' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    // The card shows the typed km at once, and the stored one again once the store refused it.
    rerender(<CommuteCard {...props} commute={{ kmPerWeek: 60, exceptions: {} }} />);
    await act(async () => refuse());
    rerender(<CommuteCard {...props} commute={{ kmPerWeek: 50, exceptions: {} }} />);
    expect((screen.getByLabelText('Baseline km/week') as HTMLInputElement).value).toBe('60');
    expect((screen.getByRole('button', { name: 'Save' }) as HTMLButtonElement).disabled).toBe(false);
  });
});

describe('BlockLibraryCard', () => {
  const build = makeBlock({ id: 'b', startWeek: '2026-03-16', weeks: 8 });

  it('adds Taper in the running lane from today when the picked slot is in the Cycling lane', () => {
    const onAdd = vi.fn();
    const onClearSlot = vi.fn();
    render(<BlockLibraryCard plan={makePlan({ blocks: [build] })} today="2026-03-04" slot={{ lane: 'ride', weekStart: '2026-06-01' }} onAdd={onAdd} onClearSlot={onClearSlot} />);
    expect(screen.getByText(/^Adds to the Cycling lane at the week of 1 Jun 2026, shortened if needed to fit\./)).toBeTruthy();
    const taper = screen.getByRole('button', { name: /^Taper/ });
    expect([taper.className, taper.title, taper.textContent]).toEqual(['block-library-entry dim', 'Volume drops, intensity stays; ends on race day.', 'Taper2 wk · 70→45 km']);
    fireEvent.click(taper);
    const added: Block = onAdd.mock.calls[0][0];
    expect([added.lane, added.kind, added.startWeek, added.weeks]).toEqual(['run', 'taper', '2026-03-02', 2]);
    expect(added.id).toMatch(/^b-/);
    expect(screen.getByRole('button', { name: /^Cycling block/ }).className).toBe('block-library-entry');
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onClearSlot).toHaveBeenCalled();
  });

  it('lists both lanes in catalogue order and explains where blocks go without a slot', () => {
    const { container } = render(<BlockLibraryCard plan={makePlan()} today="2026-03-04" slot={null} onAdd={vi.fn()} onClearSlot={vi.fn()} />);
    expect(screen.getByText('Click an empty spot in a lane to choose where it goes; otherwise it goes in the first free weeks from today.')).toBeTruthy();
    const groups = [...container.querySelectorAll('.block-library-group')].map((group) => [
      group.querySelector('.block-group-title')?.textContent,
      [...group.querySelectorAll('.block-library-name')].map((name) => name.textContent),
    ]);
    expect(groups).toEqual([
      ['Running', ['Recovery', 'Short recovery', 'Return to run', 'Aerobic base', 'Aerobic volume', 'Run maintenance', 'Speed / VO2max', 'Threshold', 'Marathon build', 'Taper', 'Off-season']],
      ['Cycling', ['Cycling block', 'Cycling maintenance']],
    ]);
    expect(container.querySelector('.dim')).toBeNull();
  });
});
