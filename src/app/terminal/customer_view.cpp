#include "app/terminal/customer_view.h"

namespace vendello::app {

backend::DisplayReceipt customer_view(const Receipt& receipt) {
    backend::DisplayReceipt view;
    if (receipt.empty()) {
        return view;
    }
    view.state = "receipt";
    view.lines.reserve(receipt.items.size());
    for (const CartItem& item : receipt.items) {
        view.lines.push_back(
            {item.product.name.toStdString(), item.qty, item.product.price, item.line_total()});
    }
    view.goods_total = receipt.goods_total();
    view.discount = std::max(0.0, receipt.discount);
    view.to_pay = receipt.to_pay();
    view.received = std::max(0.0, receipt.received);
    view.change = receipt.change();
    return view;
}

backend::DisplayReceipt thanks_view(double total) {
    backend::DisplayReceipt view;
    view.state = "thanks";
    view.to_pay = total;
    return view;
}

}  // namespace vendello::app
