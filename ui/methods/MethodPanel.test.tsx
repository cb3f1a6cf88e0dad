import { render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { methodCards } from './cards';
import { MethodPanel } from './MethodPanel';

const noop = () => {};
afterEach(() => vi.restoreAllMocks());

describe('every method card in the panel', () => {
  it.each(methodCards.map((card) => [card.id, card] as const))('renders %s whole', (_, card) => {
    const consoleError = vi.spyOn(console, 'error');
    const values = card.inputs && Object.fromEntries(card.inputs.map((input, i) => [input.key, i + 1]));
    render(<MethodPanel card={card} values={values} canGoBack={false} onBack={noop} onRelated={noop} onClose={noop} />);
    const panel = screen.getByRole('complementary', { name: `How this is calculated: ${card.name}` });
    const text = panel.textContent ?? '';

    expect(within(panel).getByRole('heading', { level: 2 }).textContent).toBe(card.name);
    for (const step of [...card.how, ...(card.caveats ?? [])]) {
      const parts = typeof step === 'string' ? [step] : [step.text, ...step.points, ...(step.after ? [step.after] : [])];
      for (const part of parts) expect(text).toContain(part);
    }
    if (card.formula) {
      const numbers = within(panel).getByRole('heading', { name: 'Your numbers' }).nextElementSibling?.textContent;
      expect(numbers).not.toMatch(/[‹›{}]/);
    }

    const roles = [...panel.querySelectorAll('.method-source')].map((item) =>
      item.textContent?.startsWith('Context · ') ? 'context' : 'basis',
    );
    expect(roles).toEqual([...roles].sort());
    expect(roles).toHaveLength(card.sources.length);
    expect(panel.querySelectorAll('.method-chip')).toHaveLength(card.related.length);
    expect(consoleError).not.toHaveBeenCalled();
  });
});
