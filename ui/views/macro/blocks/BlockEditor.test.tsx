import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { makeBlock, makePlan } from '../../../engine/plan/fixtures';
import type { Block, Plan } from '../../../engine/types';
import { makeContext } from '../../../engine/week/weekFixtures';
import { BlockEditor, type BlockEditorProps } from './BlockEditor';

function renderEditor(block: Block, fields: Partial<BlockEditorProps> = {}) {
  const plan: Plan = fields.plan ?? makePlan({ blocks: [block] });
  const props: BlockEditorProps = {
    block,
    plan,
    commuteKm: 0,
    onPreview: vi.fn(),
    onSave: vi.fn(),
    onDelete: vi.fn(),
    recentKm: null,
    ...fields,
  };
  const view = render(<BlockEditor {...props} />);
  return { ...view, props };
}

describe('BlockEditor', { timeout: 30_000 }, () => {
  it('renders', () => {
    renderEditor(makeBlock({ kind: 'base', name: 'Aerobic base', focus: { distance: 'marathon', phase: 'base' } }), { weekCtx: makeContext() });
    screen.getByText(/A typical week/);
  });
});
